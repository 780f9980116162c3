"""The tray icon as a desktop panel sees it: a StatusNotifierItem with its
menu over D-Bus when a watcher runs, the old XEmbed tray icon otherwise."""

import os
import subprocess
import time
import unittest

from gi.repository import Gio, GLib

from harness import AppTestCase, net_wm_state, wait_until

WATCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support",
                       "tray_watcher.py")
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"


class Bus:
    """The test's private session bus, as a panel would use it."""

    def __init__(self, env):
        self.conn = Gio.DBusConnection.new_for_address_sync(
            env["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def close(self):
        self.conn.close_sync(None)

    def call(self, name, path, interface, method, params=None):
        reply = self.conn.call_sync(name, path, interface, method, params, None,
                                    Gio.DBusCallFlags.NONE, 10000, None)
        return reply.unpack() if reply is not None else None

    def has_owner(self, name):
        return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "NameHasOwner", GLib.Variant("(s)", (name,)))[0]

    def get(self, name, path, interface, prop):
        return self.call(name, path, "org.freedesktop.DBus.Properties", "Get",
                         GLib.Variant("(ss)", (interface, prop)))[0]

    def registered_items(self):
        if not self.has_owner("org.kde.StatusNotifierWatcher"):
            return []
        return self.get("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                        "org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems")


class TrayCase(AppTestCase):
    LANGUAGE = "en_US"

    def setUp(self):
        super().setUp()
        self.session.env["LANGUAGE"] = self.LANGUAGE
        self.bus = Bus(self.session.env)
        self.addCleanup(self.bus.close)

    def start_watcher(self):
        watcher = subprocess.Popen(["/usr/bin/python3", WATCHER], env=self.session.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (watcher.kill(), watcher.wait(5)))
        self.assertTrue(wait_until(lambda: self.bus.has_owner("org.kde.StatusNotifierWatcher"),
                                   15), "the tray watcher did not start")
        return watcher

    def live_items(self):
        # The minimal watcher never forgets an item; those of apps that have
        # ended have no owner any more.
        return [item for item in self.bus.registered_items() if self.bus.has_owner(item)]

    def item_of(self, app):
        """The bus name of the app's registered item, waiting for it."""
        items = wait_until(self.live_items, 15)
        self.assertTrue(items, "no tray item registered\n" + app.stderr())
        self.assertEqual(len(items), 1, items)
        return items[0]

    def item_property(self, item, prop):
        return self.bus.get(item, "/StatusNotifierItem", ITEM, prop)

    def activate(self, item):
        self.bus.call(item, "/StatusNotifierItem", ITEM, "Activate", GLib.Variant("(ii)", (0, 0)))

    def menu(self, item):
        """[(dbusmenu id, label)] of the item's menu, in order."""
        path = self.item_property(item, "Menu")
        _, (_, _, children) = self.bus.call(item, path, MENU, "GetLayout",
                                            GLib.Variant("(iias)", (0, -1, [])))
        return [(child[0], child[1].get("label")) for child in children]

    def choose(self, item, label):
        path = self.item_property(item, "Menu")
        ids = [i for i, text in self.menu(item) if text == label]
        self.assertEqual(len(ids), 1, self.menu(item))
        self.bus.call(item, path, MENU, "Event",
                      GLib.Variant("(isvu)", (ids[0], "clicked", GLib.Variant("s", ""), 0)))

    def focused_pid(self):
        result = subprocess.run(["xdotool", "getactivewindow", "getwindowpid"],
                                capture_output=True, text=True)
        return int(result.stdout.strip() or 0)


class StatusNotifierItem(TrayCase):
    PORT = 28550

    def setUp(self):
        super().setUp()
        self.start_watcher()

    def test_the_item_registers_and_a_left_click_toggles_all_windows(self):
        app = self.session.start("tray")
        self.assertVisibleSoon(app)
        item = self.item_of(app)
        self.assertFalse(self.item_property(item, "ItemIsMenu"))
        self.assertEqual(self.item_property(item, "Id"), "test.velto.e2e.tray")
        self.assertEqual(self.item_property(item, "Title"), "Velto E2E tray")
        pixmaps = self.item_property(item, "IconPixmap")
        self.assertTrue(pixmaps, "the item has no icon")
        width, height, data = pixmaps[0]
        self.assertEqual(len(data), width * height * 4)
        self.assertTrue(any(data[0::4]), "the icon is fully transparent")

        # Visible: hidden.  Hidden: shown and focused.
        self.activate(item)
        self.assertTrue(wait_until(lambda: not app.is_visible(), 10), "Activate did not hide")
        self.activate(item)
        self.assertTrue(wait_until(app.is_visible, 10), "Activate did not show")
        self.assertTrue(wait_until(lambda: self.focused_pid() == app.pid, 10),
                        "the shown window has no focus")

        # Minimized: shown again, not hidden.
        window = app.first_window()
        subprocess.run(["xdotool", "windowminimize", window], check=True)
        self.assertTrue(wait_until(lambda: "HIDDEN" in net_wm_state(window), 10))
        self.activate(item)
        self.assertTrue(wait_until(lambda: "HIDDEN" not in net_wm_state(window)
                                   and app.is_visible(), 10), net_wm_state(window))
        self.assertTrue(app.alive())

    def test_the_menu_hides_shows_and_opens_windows(self):
        app = self.session.start("tray")
        self.assertVisibleSoon(app)
        item = self.item_of(app)
        self.assertEqual([label for _, label in self.menu(item)],
                         ["New Window", "Hide", "Show", "Quit"])
        self.choose(item, "Hide")
        self.assertTrue(wait_until(lambda: not app.is_visible(), 10), "Hide did not hide")
        self.choose(item, "Show")
        self.assertTrue(wait_until(app.is_visible, 10), "Show did not show")
        self.choose(item, "New Window")
        # The new window loads the site as a tab of the main window.
        self.assertTrue(wait_until(lambda: self.server.paths().count("/") == 2, 15),
                        self.server.paths())
        # Its first page has finished (it moves on to /visited), so the tab has
        # been revealed and no pending reveal shows the group again.
        self.assertTrue(wait_until(lambda: self.server.paths().count("/visited?n=1") == 2, 15),
                        self.server.paths())
        # The group goes and comes back as one.
        self.activate(item)
        self.assertTrue(wait_until(lambda: not app.is_visible(), 10))
        self.activate(item)
        self.assertTrue(wait_until(app.is_visible, 10))
        self.assertEqual(len(app.visible_windows()), 1, app.visible_windows())

    def test_the_badge_label_shows_beside_the_icon(self):
        self.server.routes["/"] = ("text/html", """<!doctype html><title>badge</title><script>
window.addEventListener('load', async () => {
  await __SHELL__.core.invoke('set_dock_badge_label', { label: 'new' });
  fetch('/beacon', { method: 'POST', body: JSON.stringify({ labelled: true }) });
});
</script>""")
        app = self.session.start("tray")
        item = self.item_of(app)
        self.assertIsNotNone(self.server.beacon("labelled", timeout=30), app.stderr())
        self.assertTrue(wait_until(lambda: self.item_property(item, "XAyatanaLabel") == "new",
                                   10), self.item_property(item, "XAyatanaLabel"))
        self.assertIn("new", self.item_property(item, "ToolTip")[3])

    def test_quit_remembers_visibility_but_not_fullscreen(self):
        self.server.routes["/"] = ("text/html", """<!doctype html><title>full</title><script>
window.addEventListener('load', async () => {
  await __SHELL__.window.getCurrentWindow().setFullscreen(true);
  fetch('/beacon', { method: 'POST', body: JSON.stringify({ fullscreen: true }) });
});
</script>""")
        for hide_first in (False, True):
            with self.subTest(hidden=hide_first):
                self.server.beacons.clear()
                app = self.session.start("tray")
                item = self.item_of(app)
                self.assertIsNotNone(self.server.beacon("fullscreen", timeout=30), app.stderr())
                window = app.first_window()
                self.assertTrue(wait_until(lambda: "FULLSCREEN" in net_wm_state(window), 10))
                if hide_first:
                    self.choose(item, "Hide")
                    self.assertTrue(wait_until(lambda: not app.is_visible(), 10))
                self.choose(item, "Quit")
                self.assertEqual(app.wait(15), 0, app.stderr())
                state = self.session.read_state("tray")["velto"]
                self.assertEqual(state["visible"], not hide_first, state)
                self.assertFalse(state["fullscreen"], state)


class OneWindowStartingInTheTray(TrayCase):
    PORT = 28551

    def test_labels_follow_the_desktop_language_with_three_items(self):
        self.start_watcher()
        cases = {
            "zh_TW": ["隱藏", "顯示", "結束"],
            "zh_CN.UTF-8": ["隐藏", "显示", "退出"],
            "en_GB": ["Hide", "Show", "Quit"],
        }
        for language, labels in cases.items():
            with self.subTest(language=language):
                self.session.env["LANGUAGE"] = language
                app = self.session.start("tray_single")
                item = self.item_of(app)
                self.assertEqual([label for _, label in self.menu(item)], labels)
                self.assertEqual(app.terminate(), 0, app.stderr())
                self.assertTrue(wait_until(lambda: not self.live_items(), 10))

    def test_starts_hidden_with_only_the_icon_and_carries_on_without_image_or_shortcut(self):
        self.start_watcher()
        app = self.session.start("tray_single")
        item = self.item_of(app)
        self.assertEqual(self.item_property(item, "IconPixmap"), [])
        # Past the start-up reveal's 3 seconds, still nothing but the icon.
        self.assertIsNotNone(wait_until(lambda: "/visited?n=1" in self.server.paths(), 20))
        time.sleep(3.5)
        self.assertFalse(app.is_visible(), "start_to_tray showed a window")
        self.activate(item)
        self.assertTrue(wait_until(app.is_visible, 10), "Activate did not show the window")
        self.assertTrue(app.alive())
        lines = app.stderr().splitlines()
        self.assertEqual(lines.count(
            "[Velto] No tray icon available; tray will build without an icon."), 1, lines)
        self.assertEqual(lines.count(
            "[Velto] Invalid activation shortcut 'Ctrl+Hyper+K': unknown key \"Hyper\""), 1,
            lines)


if __name__ == "__main__":
    unittest.main()
