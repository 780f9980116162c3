"""What the window builder makes of the config: popups, minimum size,
window states, appearance, storage that survives a restart, history."""

import subprocess
import time
import unittest

from harness import AppTestCase, net_wm_state, wait_until

CALLS = """
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const beacon = (record) => fetch('/beacon', { method: 'POST', body: JSON.stringify(record) });
"""


def window_titles(pid):
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                         capture_output=True, text=True).stdout.split()
    return [subprocess.run(["xdotool", "getwindowname", i], capture_output=True,
                           text=True).stdout.strip() for i in ids]


class Windows(AppTestCase):
    PORT = 28421

    def test_a_blank_popup_opens_and_an_in_app_address_does_not(self):
        self.server.routes["/"] = ("text/html", """<!doctype html><title>opener</title><script>
%s
window.addEventListener('load', async () => {
  await sleep(300);
  const blank = window.open('about:blank', 'popup', 'width=400,height=300');
  const other = window.open('/elsewhere', 'other', 'width=400,height=300');
  await beacon({ blank: blank !== null });
});
</script>""" % CALLS)
        app = self.session.start("windows")
        r = self.server.beacon("blank", timeout=30)
        self.assertIsNotNone(r, app.stderr())
        self.assertEqual(r, {"blank": True})
        self.assertTrue(wait_until(lambda: "about:blank" in window_titles(app.pid), 10),
                        window_titles(app.pid))
        # An in-app address with new windows switched off stays in the window
        # it was asked from: no third window.
        self.assertTrue(wait_until(lambda: "/elsewhere" in self.server.paths(), 10))
        time.sleep(0.5)
        self.assertEqual(sorted(window_titles(app.pid)), ["Windows test", "about:blank"])

    def test_a_page_cannot_open_other_windows_when_new_windows_are_off(self):
        # A form aimed at a new window goes straight to the native new-window
        # hook, past the page scripts' own routing.
        self.server.routes["/"] = ("text/html", """<!doctype html><title>form</title>
<form id="form" action="/form-target" target="_blank"><input name="q" value="1"></form>
<script>
window.addEventListener('load', () => setTimeout(() => {
  document.getElementById('form').submit();
  setTimeout(() => fetch('/beacon', { method: 'POST', body: '{"submitted": true}' }), 1000);
}, 300));
</script>""")
        app = self.session.start("windows")
        self.assertIsNotNone(self.server.beacon("submitted", timeout=30), app.stderr())
        time.sleep(0.5)
        self.assertNotIn("/form-target?q=1", self.server.paths())
        self.assertEqual(window_titles(app.pid), ["Windows test"])

    def test_the_window_cannot_be_made_smaller_than_its_minimum(self):
        app = self.session.start("windows")
        self.assertVisibleSoon(app)
        window = app.first_window()
        subprocess.run(["xdotool", "windowsize", window, "300", "300"], check=True)
        time.sleep(1)
        _, _, width, height = app.window_geometry()
        # No minimum width was set, so the start width (800) is the minimum.
        self.assertGreaterEqual(width, 800)
        self.assertGreaterEqual(height, 500)

    def test_cookies_survive_a_restart(self):
        self.server.routes["/"] = ("text/html", """<!doctype html><script>
document.cookie = 'kept=yes; max-age=3600; path=/';
</script><title>cookie</title>""")
        app = self.session.start("windows")
        self.assertVisibleSoon(app)
        time.sleep(0.5)
        self.assertEqual(app.terminate(), 0)
        self.server.cookies.clear()
        again = self.session.start("windows")
        self.assertVisibleSoon(again)
        self.assertEqual(self.server.cookies[0], ("/", "kept=yes"))

    def test_history_steps_back_through_the_bridge(self):
        self.server.routes["/"] = ("text/html", """<!doctype html><title>first</title><script>
%s
window.addEventListener('pageshow', () => beacon({ shown: location.pathname + location.search }));
if (!sessionStorage.getItem('went')) {
  sessionStorage.setItem('went', '1');
  setTimeout(() => { location.href = '/second'; }, 300);
}
</script>""" % CALLS)
        self.server.routes["/second"] = ("text/html", """<!doctype html><title>second</title><script>
%s
window.addEventListener('load', async () => {
  await sleep(200);
  await beacon({ second: true });
  __SHELL__.core.invoke('webview_navigate', { action: 'back' });
});
</script>""" % CALLS)
        app = self.session.start("windows")
        self.assertIsNotNone(self.server.beacon("second", timeout=30), app.stderr())
        shown = wait_until(lambda: [b["shown"] for b in self.server.beacons if "shown" in b]
                           if len([b for b in self.server.beacons if "shown" in b]) >= 2 else None,
                           10)
        self.assertEqual(shown, ["/", "/"], self.server.beacons)


class PopupGeometry(AppTestCase):
    PORT = 28462

    def test_a_popup_gets_the_size_and_place_the_page_asked_for(self):
        self.server.routes["/"] = ("text/html", """<!doctype html><title>opener</title><script>
%s
window.addEventListener('load', async () => {
  await sleep(300);
  const popup = window.open('', '', 'width=400,height=300,left=50,top=60');
  const deadline = Date.now() + 20000;
  while (Date.now() < deadline &&
         !(popup.innerWidth === 400 && popup.innerHeight === 300)) {
    await sleep(100);
  }
  await beacon({ size: [popup.innerWidth, popup.innerHeight] });
});
</script>""" % CALLS)
        app = self.session.start("popup")
        r = self.server.beacon("size", timeout=40)
        self.assertIsNotNone(r, app.stderr())
        self.assertEqual(r["size"], [400, 300])
        popup = next(w for w in app.visible_windows()
                     if subprocess.run(["xdotool", "getwindowname", w], capture_output=True,
                                       text=True).stdout.strip() == "about:blank")
        geometry = subprocess.run(["xdotool", "getwindowgeometry", popup], capture_output=True,
                                  text=True).stdout
        position = geometry.split("Position: ")[1].split()[0]
        x, y = (int(v) for v in position.split(","))
        # The window manager may keep a frame's width between the asked place and the page.
        self.assertLessEqual(abs(x - 50), 20, geometry)
        self.assertLessEqual(abs(y - 60), 40, geometry)


class Styled(AppTestCase):
    PORT = 28422

    def test_window_options_from_the_config(self):
        self.server.routes["/"] = ("text/html", """<!doctype html><title>styled</title><script>
%s
window.addEventListener('load', () => {
  const frame = document.getElementById('frame').contentWindow;
  beacon({
    agent: navigator.userAgent,
    dark: matchMedia('(prefers-color-scheme: dark)').matches,
    config: window.veltoConfig,
    top: [window.LUMENYARD_DESKTOP === true, typeof normalizePopupUrl, typeof veltoToast,
          typeof setZoom, typeof window.veltoFind],
    frame: [typeof frame.veltoConfig, typeof frame.normalizePopupUrl, typeof frame.isAuthLink,
            typeof frame.veltoToast, typeof frame.__SHELL__],
  });
});
</script><iframe id="frame" src="/frame"></iframe>""" % CALLS)
        self.server.routes["/frame"] = ("text/html", "<!doctype html><p>frame</p>")
        app = self.session.start("styled")
        r = self.server.beacon("agent", timeout=30)
        self.assertIsNotNone(r, app.stderr())
        self.assertEqual(r["agent"], "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 "
                                     "(KHTML, like Gecko) Version/26.0 Safari/605.1.15")
        self.assertTrue(r["dark"])
        self.assertEqual(r["config"]["title"], "Styled")
        self.assertEqual(r["config"]["width"], 800)
        # The script bundle: the shared pieces in every frame, the rest in the
        # top document only, and no find script while find is off.
        self.assertEqual(r["top"], [True, "function", "function", "function", "undefined"])
        self.assertEqual(r["frame"], ["object", "function", "function", "undefined", "undefined"])
        self.assertVisibleSoon(app)
        self.assertEqual(window_titles(app.pid), ["Styled"])
        state = wait_until(lambda: (s := net_wm_state(app.visible_windows()[0]))
                           and "MAXIMIZED_HORZ" in s and s, 10)
        self.assertTrue(state, net_wm_state(app.visible_windows()[0]))
        self.assertIn("_NET_WM_STATE_ABOVE", state)
        self.assertIn("_NET_WM_STATE_MAXIMIZED_VERT", state)


class Frameless(AppTestCase):
    PORT = 28424

    def test_without_decorations_the_window_is_just_the_page(self):
        app = self.session.start("frameless")
        self.assertVisibleSoon(app)
        # No title bar, no frame, no shadow: exactly the configured page size.
        size = wait_until(lambda: (g := app.window_geometry()) and g[2:] == (800, 600) and g[2:], 5)
        self.assertEqual(size or app.window_geometry()[2:], (800, 600))


if __name__ == "__main__":
    unittest.main()
