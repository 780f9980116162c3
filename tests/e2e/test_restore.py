"""The last page and the window geometry come back after a restart."""

import json
import os
import subprocess
import time
import unittest

from harness import AppTestCase, Session, wait_until


def read(path):
    with open(path, "rb") as f:
        return f.read()


class LastPage(AppTestCase):
    PORT = 28419
    VISITED = "http://127.0.0.1:28419/visited?n=1"

    def last_url_path(self):
        return os.path.join(self.session.data_dir("restore"), "last-url.txt")

    def run_until_visited(self):
        app = self.session.start("restore")
        self.assertVisibleSoon(app)
        self.assertTrue(wait_until(lambda: "/visited?n=1" in self.server.paths(), 15),
                        app.stderr())
        time.sleep(0.5)  # let the page finish
        return app

    def test_the_last_page_is_opened_after_a_restart(self):
        app = self.run_until_visited()
        self.assertEqual(app.terminate(), 0, app.stderr())
        self.assertEqual(read(self.last_url_path()), self.VISITED.encode())

        self.server.requests.clear()
        again = self.session.start("restore")
        self.assertVisibleSoon(again)
        self.assertEqual(self.server.paths()[0], "/visited?n=1")

    def test_closing_the_main_window_saves_the_page(self):
        app = self.run_until_visited()
        app.close_window()
        self.assertTrue(wait_until(lambda: os.path.exists(self.last_url_path()), 10))
        self.assertEqual(read(self.last_url_path()), self.VISITED.encode())
        self.assertTrue(app.alive())

    def test_the_page_closing_its_window_hides_it_and_saves_the_page(self):
        # window.close() goes the close button's way: this app hides on close
        # and remembers the page.
        self.server.routes["/"] = ("text/html", """<!doctype html><title>closing</title><script>
(async () => {
  while (innerWidth === 0) await new Promise((r) => setTimeout(r, 50));
  await fetch('/beacon', { method: 'POST', body: JSON.stringify({ closing: true }) });
  window.close();
})();
</script>""")
        app = self.session.start("restore")
        self.assertIsNotNone(self.server.beacon("closing", timeout=30), app.stderr())
        self.assertTrue(wait_until(lambda: os.path.exists(self.last_url_path()), 10),
                        app.stderr())
        self.assertEqual(read(self.last_url_path()), b"http://127.0.0.1:28419/")
        self.assertTrue(wait_until(lambda: not app.is_visible(), 10), "the window stayed")
        self.assertTrue(app.alive(), "window.close() ended the app\n" + app.stderr())
        self.assertEqual(app.terminate(), 0)

    def test_damaged_files_start_at_the_configured_page_and_are_rewritten(self):
        folder = self.session.data_dir("restore")
        os.makedirs(folder)
        with open(self.last_url_path(), "wb") as f:
            f.write(b"ftp://127.0.0.1/elsewhere")
        with open(os.path.join(folder, ".window-state.json"), "wb") as f:
            f.write(b'{"velto": {"width": "wide"')
        app = self.run_until_visited()
        self.assertEqual(self.server.paths()[0], "/")
        self.assertEqual(app.terminate(), 0)
        self.assertNotIn("last URL", app.stderr())
        self.assertEqual(read(self.last_url_path()), self.VISITED.encode())
        self.assertIn("velto", self.session.read_state("restore"))

    def test_an_unreadable_file_is_reported_and_the_app_starts_normally(self):
        cases = [
            ("not UTF-8", b"https://127.0.0.1:28419/\xff\xfe", "Could not read the last URL: "),
        ]
        for name, content, message in cases:
            with self.subTest(name):
                os.makedirs(self.session.data_dir("restore"), exist_ok=True)
                with open(self.last_url_path(), "wb") as f:
                    f.write(content)
                self.server.requests.clear()
                app = self.run_until_visited()
                self.assertEqual(self.server.paths()[0], "/")
                self.assertIn("[Velto] " + message, app.stderr())
                self.assertEqual(app.terminate(), 0)

    def test_a_folder_in_place_of_the_file_is_reported_on_read_and_save(self):
        os.makedirs(self.last_url_path())
        app = self.run_until_visited()
        self.assertEqual(self.server.paths()[0], "/")
        self.assertEqual(app.terminate(), 0)
        self.assertIn("[Velto] Could not read the last URL: ", app.stderr())
        self.assertIn("[Velto] Could not save the last URL: ", app.stderr())
        self.assertTrue(os.path.isdir(self.last_url_path()))


class Geometry(AppTestCase):
    PORT = 28419

    def test_size_and_place_come_back_after_a_restart(self):
        app = self.session.start("restore")
        self.assertVisibleSoon(app)
        window = app.first_window()
        subprocess.run(["xdotool", "windowsize", window, "900", "640"], check=True)
        subprocess.run(["xdotool", "windowmove", window, "210", "130"], check=True)
        moved = wait_until(lambda: (g := app.window_geometry()) and g[2] < 1000 and g[0] > 150
                           and g, 10)
        self.assertTrue(moved, app.window_geometry())
        time.sleep(0.5)
        before = app.window_geometry()
        self.assertEqual(app.terminate(), 0, app.stderr())
        state = self.session.read_state("restore")["velto"]
        self.assertEqual(list(state), ["width", "height", "x", "y", "prev_x", "prev_y",
                                       "maximized", "visible", "decorated", "fullscreen"])
        self.assertFalse(state["maximized"])

        again = self.session.start("restore")
        self.assertVisibleSoon(again)
        self.assertEqual(wait_until(lambda: again.window_geometry() == before and before, 5) or
                         again.window_geometry(), before)


class NotRestored(unittest.TestCase):
    """Private windows, packaged pages and a switched-off setting never
    read or write the last page."""

    def setUp(self):
        self.session = Session()
        self.addCleanup(self.session.close)

    def plant(self, name, url):
        folder = self.session.data_dir(name)
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "last-url.txt")
        with open(path, "w") as f:
            f.write(url)
        return path

    def test_each_kind(self):
        from harness import Server
        for name, port in (("incognito", 28414), ("norestore", 28415), ("local", None)):
            with self.subTest(name):
                server = Server(port) if port else None
                try:
                    planted = self.plant(name, "http://127.0.0.1:%d/planted" % (port or 1))
                    app = self.session.start(name)
                    self.assertTrue(wait_until(app.is_visible, 15), app.stderr())
                    if server:
                        self.assertTrue(wait_until(lambda: "/visited?n=1" in server.paths(), 15))
                        self.assertEqual(server.paths()[0], "/")
                    time.sleep(0.5)
                    self.assertEqual(app.terminate(), 0)
                    self.assertEqual(read(planted), b"http://127.0.0.1:%d/planted" % (port or 1))
                finally:
                    if server:
                        server.close()


if __name__ == "__main__":
    unittest.main()
