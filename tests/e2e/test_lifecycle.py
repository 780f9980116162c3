"""Closing, hiding, second launches and several copies."""

import subprocess
import time
import unittest

from harness import AppTestCase, net_wm_state, wait_until


class HideOnClose(AppTestCase):
    PORT = 28418

    def test_close_hides_and_a_second_launch_brings_the_window_back(self):
        app = self.session.start("lifecycle")
        self.assertVisibleSoon(app)
        app.close_window()
        self.assertTrue(wait_until(lambda: not app.is_visible(), 10), "close did not hide")
        time.sleep(0.5)
        self.assertTrue(app.alive(), "closing the main window ended the app")

        second = self.session.start("lifecycle")
        self.assertEqual(second.wait(10), 0, second.stderr())
        self.assertTrue(wait_until(app.is_visible, 10), "the second launch did not show it")
        self.assertEqual(len(second.visible_windows()), 0)
        self.assertEqual(app.terminate(), 0)

    def test_a_second_copy_exits_at_once_while_the_first_keeps_running(self):
        app = self.session.start("lifecycle")
        self.assertVisibleSoon(app)
        second = self.session.start("lifecycle")
        self.assertEqual(second.wait(10), 0, second.stderr())
        self.assertTrue(app.alive())
        self.assertTrue(app.is_visible())
        # Still one main window: the second launch opened nothing new.
        self.assertEqual(len(app.visible_windows()), 1)


    def test_the_desktop_reopening_the_app_shows_the_hidden_window(self):
        app = self.session.start("lifecycle")
        self.assertVisibleSoon(app)
        app.close_window()
        self.assertTrue(wait_until(lambda: not app.is_visible(), 10))
        # What a dock or launcher sends to a running application.
        subprocess.run(["gdbus", "call", "--session", "--dest", "test.velto.e2e.lifecycle",
                        "--object-path", "/test/velto/e2e/lifecycle",
                        "--method", "org.freedesktop.Application.Activate", "{}"],
                       env=self.session.env, check=True, capture_output=True)
        self.assertTrue(wait_until(app.is_visible, 10), "reopen did not show the window")

    def test_closing_in_fullscreen_leaves_fullscreen_then_hides(self):
        self.server.routes["/"] = ("text/html", """<!doctype html><title>full</title><script>
window.addEventListener('load', async () => {
  await __SHELL__.window.getCurrentWindow().setFullscreen(true);
  fetch('/beacon', { method: 'POST', body: JSON.stringify({ fullscreen: true }) });
});
</script>""")
        app = self.session.start("lifecycle")
        self.assertIsNotNone(self.server.beacon("fullscreen", timeout=30), app.stderr())
        window = app.first_window()
        app.close_window()
        left = wait_until(lambda: "FULLSCREEN" not in net_wm_state(window), 5, interval=0.02)
        left_at = time.monotonic()
        self.assertTrue(left, "fullscreen was not left")
        self.assertTrue(app.is_visible(), "hidden before the pause")
        self.assertTrue(wait_until(lambda: not app.is_visible(), 5, interval=0.02))
        self.assertGreater(time.monotonic() - left_at, 0.5)
        self.assertTrue(app.alive())


class CloseForGood(AppTestCase):
    PORT = 28416

    def test_without_hide_on_close_closing_the_main_window_ends_the_app(self):
        app = self.session.start("closes")
        self.assertVisibleSoon(app)
        app.close_window()
        self.assertEqual(app.wait(10), 0, app.stderr())


class MultiInstance(AppTestCase):
    PORT = 28413

    def test_copies_run_independently(self):
        first = self.session.start("multi")
        self.assertVisibleSoon(first)
        second = self.session.start("multi")
        self.assertVisibleSoon(second)
        self.assertTrue(first.alive() and second.alive())
        self.assertEqual(second.terminate(), 0)
        self.assertTrue(first.alive())
        self.assertTrue(first.is_visible())


class MultiWindow(AppTestCase):
    PORT = 28423

    def test_a_second_launch_opens_another_window(self):
        app = self.session.start("multiwin")
        self.assertVisibleSoon(app)
        second = self.session.start("multiwin")
        self.assertEqual(second.wait(10), 0, second.stderr())
        # The new window loads the site as a tab of the main window.
        self.assertTrue(wait_until(lambda: self.server.paths().count("/") == 2, 15),
                        self.server.paths())
        time.sleep(1)
        self.assertEqual(len(app.visible_windows()), 1, app.visible_windows())


if __name__ == "__main__":
    unittest.main()
