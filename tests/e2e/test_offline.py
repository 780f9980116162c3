"""A site that is down at start: the app shows its offline page, keeps
trying, and opens the site by itself once it answers."""

import os
import subprocess
import time
import unittest

from harness import AppTestCase, Server, wait_until

PORT = 28470
SITE = f"http://127.0.0.1:{PORT}/"
PAGE = """<!doctype html><title>The site is back</title><script>
fetch('/beacon', { method: 'POST', body: JSON.stringify({
  arrived: true, bridge: typeof window.__SHELL__, config: typeof window.veltoConfig }) });
</script><h1>The site is back</h1>"""


def window_name(window):
    return subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                          text=True).stdout.strip()


class OfflineStart(AppTestCase):

    def start_offline(self):
        app = self.session.start("offline")
        self.assertTrue(wait_until(lambda: f"Cannot reach {SITE}" in app.stderr(), 30),
                        app.stderr())
        shown_at = time.monotonic()
        window = app.first_window(timeout=30)
        # The offline page is titled with the app's name.
        self.assertTrue(wait_until(lambda: window_name(window) == "Velto E2E offline", 15),
                        window_name(window))
        shot = os.environ.get("VELTO_E2E_SCREENSHOTS")
        if shot:
            time.sleep(1)  # only for the picture: let the page paint
            subprocess.run(["import", "-window", window, os.path.join(shot, "offline.png")])
        return app, window, shown_at

    def serve_site(self):
        server = Server(PORT)
        self.addCleanup(server.close)
        server.routes["/"] = ("text/html; charset=utf-8", PAGE)
        return server

    def test_the_site_opens_by_itself_once_it_answers(self):
        app, window, _ = self.start_offline()
        server = self.serve_site()
        arrived = server.beacon("arrived", timeout=30)
        self.assertIsNotNone(arrived, app.stderr())
        # The site's page gets the bridge and the page scripts as usual.
        self.assertEqual(arrived["bridge"], "object")
        self.assertEqual(arrived["config"], "object")
        self.assertTrue(wait_until(lambda: window_name(window) == "The site is back", 15),
                        window_name(window))

    def test_f5_tries_again_at_once(self):
        app, window, shown_at = self.start_offline()
        # Tries come 2 s and then 4 s after the page; the next is due 8 s
        # after that, so an answer before then was asked for by the key.
        wait_until(lambda: time.monotonic() > shown_at + 7, 10)
        server = self.serve_site()
        # Real key input, into the window once it has the keyboard focus.
        subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True)
        self.assertTrue(wait_until(lambda: subprocess.run(
            ["xdotool", "getactivewindow"], capture_output=True, text=True).stdout.strip()
            == window, 10), "the window never got the keyboard focus")
        subprocess.run(["xdotool", "key", "F5"], check=True)
        pressed_at = time.monotonic()
        self.assertIsNotNone(server.beacon("arrived", timeout=30), app.stderr())
        first = server.first_time("/")
        self.assertLess(first - pressed_at, 5.0)
        self.assertLess(first, shown_at + 13.5)

    def test_the_offline_page_is_not_remembered(self):
        app, _, _ = self.start_offline()
        app.close_window()
        self.assertEqual(app.wait(30), 0, app.stderr())
        with open(os.path.join(self.session.data_dir("offline"), "last-url.txt")) as f:
            self.assertEqual(f.read(), SITE)


if __name__ == "__main__":
    unittest.main()
