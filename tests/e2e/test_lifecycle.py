"""Closing, hiding, second launches and several copies."""

import time
import unittest

from harness import AppTestCase, wait_until


class HideOnClose(AppTestCase):
    PORT = 38418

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


class CloseForGood(AppTestCase):
    PORT = 38416

    def test_without_hide_on_close_closing_the_main_window_ends_the_app(self):
        app = self.session.start("closes")
        self.assertVisibleSoon(app)
        app.close_window()
        self.assertEqual(app.wait(10), 0, app.stderr())


class MultiInstance(AppTestCase):
    PORT = 38413

    def test_copies_run_independently(self):
        first = self.session.start("multi")
        self.assertVisibleSoon(first)
        second = self.session.start("multi")
        self.assertVisibleSoon(second)
        self.assertTrue(first.alive() and second.alive())
        self.assertEqual(second.terminate(), 0)
        self.assertTrue(first.alive())
        self.assertTrue(first.is_visible())


if __name__ == "__main__":
    unittest.main()
