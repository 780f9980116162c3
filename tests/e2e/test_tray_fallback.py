"""The tray icon where no StatusNotifier host runs: an icon in the older
XEmbed system tray (trayer here).  Alone, because any other app's tray icon
would land in this system tray too."""

import re
import subprocess
import unittest

from harness import wait_until
from test_tray import TrayCase


def parents(window):
    """The X windows above this one, up to but without the root."""
    chain = []
    while True:
        out = subprocess.run(["xwininfo", "-children", "-id", str(window)], capture_output=True,
                             text=True).stdout
        found = re.search(r"Parent window id: (0x[0-9a-f]+)( \(the root window\))?", out)
        if not found or found.group(2):
            return chain
        window = int(found.group(1), 16)
        chain.append(window)


def windows_of(pid):
    out = subprocess.run(["xdotool", "search", "--pid", str(pid)], capture_output=True,
                         text=True).stdout
    return [int(w) for w in out.split()]


class SystemTrayFallback(TrayCase):
    PORT = 28550

    def start_system_tray(self):
        tray = subprocess.Popen(["trayer", "--edge", "bottom", "--widthtype", "request",
                                 "--heighttype", "pixel", "--height", "32"],
                                env=self.session.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (tray.kill(), tray.wait(5)))
        self.assertTrue(wait_until(lambda: windows_of(tray.pid), 15), "trayer did not start")
        return tray

    def icon_in(self, tray, app):
        """The app's window that sits inside the system tray, if any."""
        panel = set(windows_of(tray.pid))
        return next((w for w in windows_of(app.pid) if panel.intersection(parents(w))), None)

    def window_shown(self, app, icon):
        # The icon is a window of the app too; it does not count.
        return any(int(w) != icon for w in app.visible_windows())

    def test_without_a_watcher_the_icon_goes_to_the_system_tray_until_one_appears(self):
        tray = self.start_system_tray()
        app = self.session.start("tray")
        self.assertVisibleSoon(app)
        icon = wait_until(lambda: self.icon_in(tray, app), 15)
        self.assertTrue(icon, "no icon in the system tray\n" + app.stderr())
        self.assertEqual(self.live_items(), [])
        # The icon is a visible window of the app too: wait for the main window
        # itself before clicking, or the first click shows it instead.
        self.assertTrue(wait_until(lambda: self.window_shown(app, icon), 15),
                        "the main window never showed\n" + app.stderr())
        # A left click there hides all windows, the next one shows them.
        for visible in (False, True):
            subprocess.run(["xdotool", "mousemove", "--window", str(icon), "4", "4", "click", "1"],
                           check=True)
            self.assertTrue(wait_until(lambda: self.window_shown(app, icon) == visible, 10),
                            f"a click did not make the window visible={visible}")

        # A watcher that starts later gets the item, and the old icon goes.
        self.start_watcher()
        self.item_of(app)
        self.assertTrue(wait_until(lambda: not self.icon_in(tray, app), 15),
                        "the system tray icon stayed")
        self.assertTrue(app.alive())
        # Giving up the exported menu for the old tray icon is clean.
        self.assertNotIn("LIBDBUSMENU-GLIB-CRITICAL", app.stderr())


if __name__ == "__main__":
    unittest.main()
