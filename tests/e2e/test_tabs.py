"""Additional windows as tabs of the main window: their labels, titles,
the "+" of the tab strip, and the reveal of a tab whose page never ends."""

import subprocess
import time
import unittest

import desktop_bus
from harness import AppTestCase, wait_until

TITLED = """<!doctype html><title>%s</title><script>
const beacon = (record) => fetch('/beacon', { method: 'POST', body: JSON.stringify(record) });
window.addEventListener('load', () => beacon({ loaded: document.title }));
%s
</script>"""


def window_names(app):
    return [subprocess.run(["xdotool", "getwindowname", w], capture_output=True,
                           text=True).stdout.strip() for w in app.visible_windows()]


class Tabs(AppTestCase):
    PORT = 28502

    def start(self):
        app = self.session.start("tabs")
        self.bus = desktop_bus.connect(self.session)
        self.assertTrue(desktop_bus.wait_for_app(self.bus, "tabs"), app.stderr())
        self.assertIsNotNone(self.server.beacon("loaded", timeout=30), app.stderr())
        self.assertVisibleSoon(app)
        return app

    def loads(self):
        return [b["loaded"] for b in self.server.beacons if "loaded" in b]

    def test_new_windows_are_numbered_and_a_popup_takes_the_next_number(self):
        self.server.routes["/"] = ("text/html", TITLED % ("main", """
setInterval(async () => {
  const r = await fetch('/command'); const c = await r.text();
  if (c === 'popup' && !window.opened) {
    window.opened = window.open('about:blank', 'p', 'width=400,height=300');
  }
}, 200);"""))
        self.server.routes["/command"] = ("text/plain", "")
        app = self.start()
        for expected in (2, 3):
            desktop_bus.activate(self.bus, "tabs", "new-window")
            self.assertTrue(wait_until(lambda: len(self.loads()) == expected, 20), self.loads())
        # One document, whichever asks first, gets the command once.
        original = self.server.httpd.RequestHandlerClass.do_GET
        sent = []

        def one_popup(handler):
            if handler.path == "/command" and not sent:
                sent.append(True)
                self.server.routes["/command"] = ("text/plain", "popup")
                try:
                    return original(handler)
                finally:
                    self.server.routes["/command"] = ("text/plain", "")
            return original(handler)

        self.server.httpd.RequestHandlerClass.do_GET = one_popup
        self.addCleanup(setattr, self.server.httpd.RequestHandlerClass, "do_GET", original)
        self.assertTrue(wait_until(lambda: len(app.visible_windows()) == 2, 20),
                        window_names(app))
        desktop_bus.activate(self.bus, "tabs", "new-window")
        self.assertTrue(wait_until(lambda: len(self.loads()) == 4, 20), self.loads())
        # The tabs share one window; the popup has its own.
        self.assertEqual(len(app.visible_windows()), 2, window_names(app))
        desktop_bus.activate(self.bus, "tabs", "quit")
        self.assertEqual(app.wait(15), 0, app.stderr())
        state = self.session.read_state("tabs")
        self.assertEqual(sorted(state), ["velto", "velto-1", "velto-2", "velto-3", "velto-4"])
        # velto-3 is the popup, at the size the page asked for; the others
        # are tabs of the group window.
        self.assertEqual(state["velto-3"]["width"], 400)
        self.assertEqual({state[k]["width"] for k in ("velto", "velto-1", "velto-2", "velto-4")},
                         {state["velto"]["width"]})

    def test_tab_titles_follow_the_page_and_spaces_keep_the_old_one(self):
        self.server.routes["/"] = ("text/html", TITLED % ("First title", """
window.addEventListener('load', () => setTimeout(() => {
  document.title = '   ';
  setTimeout(() => { beacon({ spaced: true }); }, 500);
}, 300));"""))
        app = self.start()
        self.assertTrue(wait_until(lambda: window_names(app) == ["First title"], 10),
                        window_names(app))
        self.assertIsNotNone(self.server.beacon("spaced"))
        time.sleep(0.5)
        self.assertEqual(window_names(app), ["First title"])

    def test_the_plus_of_the_tab_bar_opens_a_tab(self):
        self.server.routes["/"] = ("text/html", TITLED % ("tab", ""))
        app = self.start()
        window = app.first_window()
        subprocess.run(["xdotool", "windowactivate", "--sync", window])
        # The "+" sits at the start of the header bar.
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                  capture_output=True, text=True).stdout
        values = dict(line.split("=") for line in geometry.split())
        x, y = int(values["X"]), int(values["Y"])
        subprocess.run(["xdotool", "mousemove", str(x + 24), str(y + 24), "click", "1"])
        self.assertTrue(wait_until(lambda: len(self.loads()) == 2, 20), self.loads())
        # One window still (away from the button, whose tooltip is a window too).
        subprocess.run(["xdotool", "mousemove", "0", "0"])
        self.assertTrue(wait_until(lambda: len(app.visible_windows()) == 1, 10),
                        window_names(app))

    def test_a_tab_whose_page_never_finishes_is_shown_after_3_seconds(self):
        self.server.routes["/"] = ("text/html", TITLED % ("main", ""))
        app = self.start()
        self.assertEqual(window_names(app), ["main"])
        # From now on the start page never finishes loading.
        del self.server.routes["/"]
        original = self.server.httpd.RequestHandlerClass.do_GET

        def hanging(handler):
            if handler.path == "/":
                handler.path = "/never"
            return original(handler)

        self.server.httpd.RequestHandlerClass.do_GET = hanging
        self.addCleanup(setattr, self.server.httpd.RequestHandlerClass, "do_GET", original)
        asked = time.monotonic()
        desktop_bus.activate(self.bus, "tabs", "new-window")
        # Revealed, the new tab comes to the front and the window takes its
        # (still empty) title.
        self.assertTrue(wait_until(lambda: window_names(app) != ["main"], 15), window_names(app))
        self.assertGreater(time.monotonic() - asked, 2.5)


if __name__ == "__main__":
    unittest.main()
