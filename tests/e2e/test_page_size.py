"""The page gets exactly the configured width and height in every window
style, with or without a tab strip, the window-state file keeps that same
page size, and a window whose page runs up to the top edge can still be
moved and closed."""

import json
import os
import subprocess
import time
import unittest

import desktop_bus
from harness import AppTestCase, Server, Session, wait_until

# Reports the page's size once it has one, and again after every resize.
SIZE_PAGE = """<!doctype html><title>size</title>
<body style="margin:0;background:linear-gradient(#2a5db0,#b02a5d)"><h1 style="margin:0">Top</h1>
<script>
const report = () => fetch('/beacon', { method: 'POST',
    body: JSON.stringify({ size: [innerWidth, innerHeight], zoom: devicePixelRatio }) });
(async () => {
  while (innerWidth === 0) await new Promise((r) => setTimeout(r, 50));
  fetch('/beacon', { method: 'POST', body: JSON.stringify({ loaded: true }) });
  report();
  addEventListener('resize', report);
})();
</script></body>"""

# app, port, configured page width and height
STYLES = [
    ("size_bar", 28450, 1000, 700),          # ordinary header bar
    ("size_transparent", 28451, 1280, 820),  # header bar in the page's colour, no title
    ("size_hidden", 28452, 900, 640),        # page up to the top edge under window buttons
    ("size_frameless", 28453, 1000, 700),    # no decorations at all
]


def latest_size(server):
    sizes = [b["size"] for b in server.beacons if isinstance(b, dict) and "size" in b]
    return tuple(sizes[-1]) if sizes else None


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


class PageSize(unittest.TestCase):
    def setUp(self):
        self.session = Session()
        self.addCleanup(self.session.close)

    def serve(self, port):
        server = Server(port)
        self.addCleanup(server.close)
        server.routes["/"] = ("text/html", SIZE_PAGE)
        return server

    def start_and_wait_for_size(self, server, name, size):
        server.beacons.clear()
        app = self.session.start(name)
        reached = wait_until(lambda: latest_size(server) == size, 30)
        self.assertTrue(reached, f"{name}: page is {latest_size(server)}, not {size}\n"
                        + app.stderr())
        self.assertEqual(server.beacon("zoom")["zoom"], 1)
        return app

    def test_the_page_has_the_configured_size_in_every_window_style(self):
        for name, port, width, height in STYLES:
            with self.subTest(name):
                server = self.serve(port)
                app = self.start_and_wait_for_size(server, name, (width, height))
                # Still that size once the window manager has settled the window.
                time.sleep(0.5)
                self.assertEqual(latest_size(server), (width, height))
                self.assertEqual(app.terminate(), 0, app.stderr())

    def test_the_saved_size_is_the_page_size_and_comes_back(self):
        for name, port, width, height in STYLES:
            with self.subTest(name):
                server = self.serve(port)
                app = self.start_and_wait_for_size(server, name, (width, height))
                self.assertEqual(app.terminate(), 0, app.stderr())
                state = self.session.read_state(name)["velto"]
                self.assertEqual((state["width"], state["height"]), (width, height))

                # The user makes the window smaller: the file keeps the new page size.
                again = self.start_and_wait_for_size(server, name, (width, height))
                xdotool("windowsize", again.first_window(), width - 170, height - 130)
                resized = wait_until(lambda: (s := latest_size(server)) != (width, height) and s,
                                     15)
                self.assertTrue(resized, again.stderr())
                time.sleep(0.5)
                resized = latest_size(server)
                self.assertEqual(again.terminate(), 0, again.stderr())
                state = self.session.read_state(name)["velto"]
                self.assertEqual((state["width"], state["height"]), resized)

                # And that page size is what the next start opens with.
                third = self.start_and_wait_for_size(server, name, resized)
                self.assertEqual(third.terminate(), 0, third.stderr())


class TabStrip(AppTestCase):
    PORT = 28454

    def test_the_tab_strip_adds_to_the_window_and_not_to_the_page(self):
        self.server.routes["/"] = ("text/html", SIZE_PAGE)
        app = self.session.start("size_tabs")
        self.assertTrue(wait_until(lambda: latest_size(self.server) == (1000, 700), 30),
                        f"{latest_size(self.server)}\n" + app.stderr())
        height_alone = int(self.window_height(app))

        # A second tab shows the strip: the window grows by it, the page keeps its size.
        bus = desktop_bus.connect(self.session)
        self.assertTrue(desktop_bus.wait_for_app(bus, "size_tabs"), app.stderr())
        desktop_bus.activate(bus, "size_tabs", "new-window")
        self.assertTrue(wait_until(lambda: self.loaded() == 2, 30), app.stderr())
        grown = wait_until(lambda: self.window_height(app) > height_alone
                           and latest_size(self.server) == (1000, 700), 15)
        self.assertTrue(grown, f"window {self.window_height(app)} (alone {height_alone}), "
                        f"page {latest_size(self.server)}")

        # The file keeps the page's size, without the strip.
        self.assertEqual(app.terminate(), 0, app.stderr())
        state = self.session.read_state("size_tabs")["velto"]
        self.assertEqual((state["width"], state["height"]), (1000, 700))

    def loaded(self):
        return sum(1 for b in self.server.beacons if isinstance(b, dict) and b.get("loaded"))

    def window_height(self, app):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", app.first_window()],
                             capture_output=True, text=True, check=True).stdout
        return int(dict(line.split("=", 1) for line in out.split())["HEIGHT"])


class HiddenTitleBar(AppTestCase):
    PORT = 28452

    def geometry(self, window):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                             capture_output=True, text=True, check=True).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def test_the_page_reaches_the_top_and_the_window_moves_and_closes(self):
        self.server.routes["/"] = ("text/html", SIZE_PAGE)
        app = self.session.start("size_hidden")
        self.assertTrue(wait_until(lambda: latest_size(self.server) == (900, 640), 30),
                        f"{latest_size(self.server)}\n" + app.stderr())
        window = app.first_window()
        time.sleep(0.5)  # let the window manager settle the window
        x, y, width, height = self.geometry(window)
        # No title bar: whatever frame the window has is the same on every side.
        frame = (width - 900) // 2
        self.assertEqual((width - 900, height - 640), (2 * frame, 2 * frame))

        # A drag on the strip over the top of the page moves the window.
        xdotool("mousemove", x + width // 2, y + frame + 8)
        xdotool("mousedown", 1)
        for step in (10, 40, 80, 120):
            time.sleep(0.15)
            xdotool("mousemove", x + width // 2 + step, y + frame + 8 + step // 2)
        time.sleep(0.3)
        xdotool("mouseup", 1)
        moved = wait_until(lambda: (g := self.geometry(window))[:2] == (x + 120, y + 60) and g, 10)
        self.assertTrue(moved, f"window at {self.geometry(window)[:2]}, was at {(x, y)}")
        self.assertTrue(app.alive())

        # The close button at the right end of the strip closes the window
        # (and with it this app, which does not hide on close).
        x, y, width, height = self.geometry(window)
        xdotool("mousemove", x + width - frame - 17, y + frame + 14)
        time.sleep(0.2)
        xdotool("click", 1)
        self.assertEqual(app.wait(15), 0, app.stderr())


if __name__ == "__main__":
    unittest.main()
