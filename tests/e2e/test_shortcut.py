"""The activation shortcut, pressed on the X server as a user would."""

import subprocess
import time
import unittest

from harness import AppTestCase, Session, wait_until


def press(*combinations):
    # One xdotool call presses (and releases) them 12 ms apart.
    subprocess.run(["xdotool", "key", *combinations], check=True)


class ActivationShortcut(AppTestCase):
    PORT = 28552

    def test_it_toggles_all_windows_once_per_300_ms(self):
        app = self.session.start("shortcut")
        self.assertVisibleSoon(app)
        time.sleep(0.4)  # the shortcut is ignored for its first 300 ms

        # Twice within 300 ms: one toggle, the window hides and stays hidden.
        press("ctrl+shift+k", "ctrl+shift+k")
        self.assertTrue(wait_until(lambda: not app.is_visible(), 10),
                        "the shortcut did not hide the window\n" + app.stderr())
        time.sleep(0.5)
        self.assertFalse(app.is_visible(), "the second press toggled again")

        # Again after 300 ms: back on screen.
        press("ctrl+shift+k")
        self.assertTrue(wait_until(app.is_visible, 10), "the shortcut did not show the window")
        self.assertTrue(app.alive())
        self.assertNotIn("global shortcut", app.stderr())

    def test_a_shortcut_another_app_holds_is_reported_and_the_app_runs_on(self):
        first = self.session.start("shortcut")
        self.assertVisibleSoon(first)
        # A second copy on a bus of its own, so it does not hand over to the first.
        other = Session()
        self.addCleanup(other.close)
        second = other.start("shortcut")
        self.assertVisibleSoon(second)
        line = ("[Velto] Failed to bind global shortcut 'CmdOrCtrl+Shift+K': the key combination "
                "<Shift><Control>k cannot be grabbed (another application may hold it)")
        self.assertTrue(wait_until(lambda: line in second.stderr().splitlines(), 10),
                        second.stderr())
        self.assertTrue(second.alive())
        self.assertNotIn("[Velto] Failed", first.stderr())


if __name__ == "__main__":
    unittest.main()
