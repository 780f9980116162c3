"""When the main window first appears."""

import time
import unittest

from harness import AppTestCase, Session, wait_until


class RevealOnLoad(AppTestCase):
    PORT = 28411

    def test_shown_promptly_after_the_page_not_by_the_fallback(self):
        app = self.session.start("startup")
        wait_until(lambda: self.server.first_time("/"), 15)
        served = self.server.first_time("/")
        self.assertIsNotNone(served, app.stderr())
        wait_until(app.is_visible, 15, interval=0.02)
        self.assertLess(time.monotonic() - served, 1.5, app.stderr())


class RevealByFallback(AppTestCase):
    PORT = 28412

    def test_a_page_that_never_finishes_is_shown_after_three_seconds(self):
        app = self.session.start("slow")
        self.assertTrue(wait_until(lambda: self.server.first_time("/never"), 15), app.stderr())
        requested = self.server.first_time("/never")
        time.sleep(1.5)
        self.assertFalse(app.is_visible(), "shown before the fallback")
        self.assertVisibleSoon(app, timeout=10)
        self.assertGreater(time.monotonic() - requested, 2.0)


class AdditionalWindowRevealByFallback(AppTestCase):
    PORT = 28461

    def test_an_additional_window_that_never_finishes_is_shown_after_three_seconds(self):
        app = self.session.start("multiwin_slow")
        self.assertVisibleSoon(app)
        self.assertEqual(len(app.visible_windows()), 1)
        second = self.session.start("multiwin_slow")
        self.assertEqual(second.wait(10), 0, second.stderr())
        # The additional window asks for the page as well, and never gets all of it.
        self.assertTrue(wait_until(lambda: self.server.paths().count("/never") >= 2, 15),
                        self.server.paths())
        requested = [t for t, p in self.server.requests if p == "/never"][1]
        time.sleep(1.5)
        self.assertEqual(len(app.visible_windows()), 1, "shown before the fallback")
        self.assertTrue(wait_until(lambda: len(app.visible_windows()) == 2, 10),
                        app.stderr())
        self.assertGreater(time.monotonic() - requested, 2.0)


class NoRevealForBlank(unittest.TestCase):
    def setUp(self):
        self.session = Session()
        self.addCleanup(self.session.close)

    def test_a_blank_page_reveals_nothing_until_the_fallback(self):
        app = self.session.start("blank")
        time.sleep(2.0)
        self.assertFalse(app.is_visible(), "about:blank revealed the window")
        self.assertTrue(wait_until(app.is_visible, 10), app.stderr())


if __name__ == "__main__":
    unittest.main()
