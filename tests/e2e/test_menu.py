"""The application menu: its entries as the desktop sees them, and what its
actions do to the focused window (or the main one when none is focused)."""

import os
import subprocess
import time
import unittest

import desktop_bus
from harness import AppTestCase, net_wm_state, wait_until

# Every document reports itself under an id of its own, and reports its
# viewport width whenever it changes: page zoom narrows the viewport.
PAGE = """<!doctype html><title>%(title)s</title><script>
const id = Math.random().toString(36).slice(2);
const beacon = (record) => fetch('/beacon', { method: 'POST',
  body: JSON.stringify(Object.assign({ id, path: location.pathname }, record)) });
window.addEventListener('pageshow', () => beacon({ shown: location.href }));
document.addEventListener('visibilitychange',
  () => beacon({ visibility: document.visibilityState }));
let width = null;
window.addEventListener('load', () => setTimeout(() => {
  width = innerWidth;
  beacon({ measured: width });
}, 300));
setInterval(() => {
  if (width !== null && innerWidth !== width) { width = innerWidth; beacon({ width }); }
}, 100);
%(script)s
</script><p>%(title)s</p>"""


def active_window():
    out = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True).stdout
    return int(out) if out.strip() else None


def page(title, script=""):
    return ("text/html", PAGE % {"title": title, "script": script})


def outline(bar):
    """[(title, [[(label, action, accel), ...] per section])]"""
    return [(title, [[(item.get("label"), item.get("action"), item.get("accel"))
                      for item in section] for section in sections])
            for title, sections in bar]


def expected_menu(multi_window, enable_find, product="Velto"):
    file_sections = [[("Close Window", "app.close-window", "<Primary>w")],
                     [("Clear Cache & Restart", "app.clear-cache-restart",
                       "<Primary><Shift>Delete")]]
    if multi_window:
        file_sections.insert(0, [("New Window", "app.new-window", "<Primary>n")])
    edit_sections = [
        [("Undo", "app.undo", "<Primary>z"), ("Redo", "app.redo", "<Primary><Shift>z")],
        [("Cut", "app.cut", "<Primary>x"), ("Copy", "app.copy", "<Primary>c"),
         ("Paste", "app.paste", "<Primary>v"),
         ("Paste and Match Style", "app.paste-and-match-style", "<Primary><Shift>v"),
         ("Select All", "app.select-all", "<Primary>a")],
        [("Copy URL", "app.copy-url", "<Primary>l")]]
    if enable_find:
        edit_sections.insert(2, [("Find", "app.find", "<Primary>f"),
                                 ("Find Next", "app.find-next", "<Primary>g"),
                                 ("Find Previous", "app.find-previous", "<Primary><Shift>g")])
    return [
        (product, [[("Velto", "app.about", None)],
                   [("Hide", "app.hide", None), ("Show All", "app.show-all", None)],
                   [("Quit", "app.quit", "<Primary>q")]]),
        ("File", file_sections),
        ("Edit", edit_sections),
        ("View", [[("Reload", "app.reload", "<Primary>r")],
                  [("Zoom In", "app.zoom-in", "<Primary>equal"),
                   ("Zoom Out", "app.zoom-out", "<Primary>minus"),
                   ("Actual Size", "app.zoom-reset", "<Primary>0")],
                  [("Fullscreen", "app.fullscreen", "F11")],
                  [("Toggle Developer Tools", "app.toggle-devtools", "<Primary><Shift>i")]]),
        ("Navigation", [[("Back", "app.go-back", "<Primary>bracketleft"),
                         ("Forward", "app.go-forward", "<Primary>bracketright"),
                         ("Go Home", "app.go-home", "<Alt>Home")]]),
        ("Window", [[("Minimize", "app.minimize", None), ("Maximize", "app.maximize", None)],
                    [("Toggle Always on Top", "app.always-on-top", None)],
                    [("Close Window", "app.close-window", "<Primary>w")]]),
        ("Help", [[("Built with Velto V3.18.0", "app.velto-github-link", None)]]),
    ]


class MenuStructure(AppTestCase):
    # No server: the structure does not depend on the page.

    def test_entries_with_and_without_new_windows_and_find(self):
        bus = desktop_bus.connect(self.session)
        for name, multi_window, enable_find in (("menuplain", False, False),
                                                ("menu", True, True)):
            with self.subTest(app=name):
                app = self.session.start(name)
                self.assertTrue(desktop_bus.wait_for_app(bus, name), app.stderr())
                bar = wait_until(lambda: desktop_bus.try_menu_bar(bus, name), 15)
                self.assertEqual(outline(bar), expected_menu(multi_window, enable_find))
                actions = desktop_bus.actions(bus, name)
                named = [item[1][len("app."):] for _, sections in outline(bar)
                         for section in sections for item in section]
                for action in named:
                    self.assertIn(action, actions)
                disabled = sorted(a for a, enabled in actions.items() if not enabled)
                self.assertEqual(disabled, ["toggle-devtools"])
                self.assertEqual("new-window" in actions, multi_window)

    def test_the_launcher_entry_offers_a_new_window_only_with_several_windows(self):
        for name, offered in (("menu", True), ("menuplain", False)):
            entry_path = os.path.join(os.environ["VELTO_E2E_BIN"], "..", f"e2e_{name}.res",
                                      f"test.velto.e2e.{name}.desktop")
            with open(entry_path) as f:
                entry = f.read()
            self.assertEqual("Actions=new-window;" in entry, offered, entry)
            self.assertEqual("[Desktop Action new-window]\nName=New Window\nExec=e2e_" + name
                             in entry, offered, entry)
            if offered:
                result = subprocess.run(["desktop-file-validate", entry_path],
                                        capture_output=True, text=True)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)



def clipboard(session):
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                            env=session.env, timeout=10)
    return result.stdout.decode() if result.returncode == 0 else None


class MenuActions(AppTestCase):
    PORT = 28500

    def start(self):
        app = self.session.start("menu")
        self.bus = desktop_bus.connect(self.session)
        self.assertTrue(desktop_bus.wait_for_app(self.bus, "menu"), app.stderr())
        first = self.server.beacon("shown", timeout=30)
        self.assertIsNotNone(first, app.stderr())
        self.assertVisibleSoon(app)
        return app, first["id"]

    def act(self, action):
        desktop_bus.activate(self.bus, "menu", action)

    def beacons(self, key, **match):
        return [b for b in self.server.beacons
                if key in b and all(b.get(k) == v for k, v in match.items())]

    def wait_beacon(self, key, timeout=15, **match):
        return wait_until(lambda: (found := self.beacons(key, **match)) and found[-1], timeout)

    def test_zoom_acts_on_the_focused_window_or_on_the_main_one(self):
        self.server.routes["/"] = page("home")
        app, main = self.start()
        self.act("new-window")
        second = wait_until(lambda: next((b["id"] for b in self.beacons("measured")
                                          if b["id"] != main), None), 20)
        self.assertIsNotNone(second, app.stderr())
        # The new window comes up focused, as the tab in front (the main
        # page goes out of sight): it is the one that zooms.
        self.assertTrue(self.wait_beacon("visibility", id=main, visibility="hidden"),
                        self.server.beacons)
        window = app.first_window()
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)
        self.assertTrue(wait_until(lambda: active_window() == int(window), 10))
        self.act("zoom-in")
        self.assertTrue(self.wait_beacon("width", id=second), self.server.beacons)
        self.assertEqual(self.beacons("width", id=main), [])
        # With every window hidden none has the focus: the main window zooms.
        self.act("hide")
        self.assertTrue(wait_until(lambda: not app.is_visible(), 10))
        self.act("zoom-in")
        self.act("show-all")
        self.assertTrue(self.wait_beacon("width", id=main), self.server.beacons)
        self.assertEqual(len(self.beacons("width", id=second)), 1, self.server.beacons)

    def test_back_and_forward(self):
        self.server.routes["/"] = page("home", """
if (!sessionStorage.getItem('went')) {
  sessionStorage.setItem('went', '1');
  setTimeout(() => { location.href = '/second'; }, 300);
}""")
        self.server.routes["/second"] = page("second")
        app, _ = self.start()
        base = "http://127.0.0.1:28500"
        self.assertTrue(self.wait_beacon("shown", shown=base + "/second"), app.stderr())
        self.act("go-back")
        self.assertTrue(wait_until(lambda: len(self.beacons("shown", shown=base + "/")) == 2, 15),
                        self.server.beacons)
        self.act("go-forward")
        self.assertTrue(wait_until(lambda: len(self.beacons("shown", shown=base + "/second")) == 2,
                                   15), self.server.beacons)

    def test_go_home_after_leaving_the_site(self):
        self.server.routes["/"] = page("home", """
if (!sessionStorage.getItem('left')) {
  sessionStorage.setItem('left', '1');
  setTimeout(() => { location.href = 'http://localhost:28500/away'; }, 300);
}""")
        self.server.routes["/away"] = page("away")
        app, _ = self.start()
        self.assertTrue(self.wait_beacon("shown", shown="http://localhost:28500/away"),
                        self.server.beacons)
        self.act("go-home")
        self.assertTrue(wait_until(lambda: len(self.beacons(
            "shown", shown="http://127.0.0.1:28500/")) == 2, 15), self.server.beacons)

    def test_copy_url_puts_exactly_the_address_on_the_clipboard(self):
        self.server.routes["/"] = page("home", "setTimeout(() => "
                                       "{ location.href = '/page?q=a%20b#part'; }, 300);")
        self.server.routes["/page?q=a%20b"] = page("page")
        app, _ = self.start()
        address = "http://127.0.0.1:28500/page?q=a%20b#part"
        self.assertTrue(self.wait_beacon("shown", shown=address), self.server.beacons)
        self.act("copy-url")
        self.assertEqual(wait_until(lambda: clipboard(self.session), 10), address)
        # The app binds Ctrl+L itself (the page has no such key).
        subprocess.run(["xclip", "-selection", "clipboard"], input=b"other", env=self.session.env,
                       check=True, timeout=10)
        self.assertEqual(wait_until(lambda: clipboard(self.session) == "other" or None, 10), True)
        window = app.first_window()
        subprocess.run(["xdotool", "windowactivate", "--sync", window], env=self.session.env)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+l"], env=self.session.env)
        self.assertEqual(wait_until(lambda: (c := clipboard(self.session)) != "other" and c, 10),
                         address)

    def test_a_key_the_page_answers_acts_once(self):
        self.server.routes["/"] = page("home")
        app, _ = self.start()
        window = app.first_window()
        subprocess.run(["xdotool", "windowactivate", "--sync", window], env=self.session.env)
        # The page answers the key once its scripts have run and the web view
        # has the focus; until then a press does nothing, so press again.
        for _ in range(8):
            before = self.server.paths().count("/")
            subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+r"], env=self.session.env)
            if wait_until(lambda: self.server.paths().count("/") > before, 3):
                break
        self.assertGreater(self.server.paths().count("/"), before)
        time.sleep(1.5)
        self.assertEqual(self.server.paths().count("/"), before + 1)

    def test_always_on_top_twice_returns_to_normal(self):
        self.server.routes["/"] = page("home")
        app, _ = self.start()
        window = app.first_window()
        self.assertNotIn("ABOVE", net_wm_state(window))
        self.act("always-on-top")
        self.assertTrue(wait_until(lambda: "ABOVE" in net_wm_state(window), 10))
        self.act("always-on-top")
        self.assertTrue(wait_until(lambda: "ABOVE" not in net_wm_state(window), 10))

    def test_clear_cache_and_restart_comes_back_without_cookies(self):
        self.server.routes["/"] = page("home", """
document.cookie = 'kept=yes; max-age=3600; path=/';
fetch('/check');""")
        self.server.routes["/check"] = ("text/plain", "ok")
        app, _ = self.start()
        self.assertTrue(wait_until(lambda: ("/check", "kept=yes") in self.server.cookies, 15),
                        self.server.cookies)
        self.server.cookies.clear()
        self.act("clear-cache-restart")
        self.assertEqual(app.wait(20), 0, app.stderr())
        bus_address = self.session.env["DBUS_SESSION_BUS_ADDRESS"]

        def restarted():
            found = subprocess.run(["pgrep", "-x", "e2e_menu"], capture_output=True,
                                   text=True).stdout.split()
            for pid in map(int, found):
                try:
                    with open(f"/proc/{pid}/environ", "rb") as f:
                        if f"DBUS_SESSION_BUS_ADDRESS={bus_address}".encode() in f.read():
                            return pid
                except OSError:
                    pass
            return None

        pid = wait_until(restarted, 30)
        self.assertIsNotNone(pid, "the app did not come back")
        self.addCleanup(lambda: subprocess.run(["kill", str(pid)]))
        self.assertNotEqual(pid, app.pid)
        # The new copy owns the app's name: a single-instance launch did not
        # hand itself over to the copy that was leaving.
        self.assertTrue(desktop_bus.wait_for_app(self.bus, "menu"))
        self.assertTrue(wait_until(lambda: any(p == "/" for p, _ in self.server.cookies), 30),
                        self.server.cookies)
        self.assertEqual([c for p, c in self.server.cookies if p == "/"][0], None)

    def test_ctrl_q_quits_and_keeps_the_window_state(self):
        self.server.routes["/"] = page("home")
        app, _ = self.start()
        window = app.first_window()
        subprocess.run(["xdotool", "windowactivate", "--sync", window], env=self.session.env)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+q"], env=self.session.env)
        self.assertEqual(app.wait(15), 0, app.stderr())
        self.assertIn("velto", self.session.read_state("menu"))

if __name__ == "__main__":
    unittest.main()
