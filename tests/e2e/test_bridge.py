"""Pages of the wrapped site, and only those, drive the app through the page
bridge; every answer is observed from the page and from the desktop."""

import subprocess
import time
import unittest

from harness import AppTestCase, wait_until

PORT = 28420
OTHER_ORIGIN = f"http://localhost:{PORT}"

CALLS = """
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const call = (cmd, args) => __SHELL__.core.invoke(cmd, args).then(
    (value) => ({ ok: value === undefined ? null : value }), (error) => ({ err: String(error) }));
const beacon = (record) => fetch('/beacon', { method: 'POST', body: JSON.stringify(record) });
"""

MAIN_PAGE = """<!doctype html><html><head><title>bridge</title><script>
%s
(async () => {
  const r = {};
  r.shellType = typeof window.__SHELL__;
  r.frozen = Object.isFrozen(__SHELL__) && !delete window.__SHELL__;
  // The window is shown once the page has loaded; measure after that.
  while (innerWidth === 0) await sleep(50);
  await sleep(300);
  const width = innerWidth;
  r.zoom125 = await call('set_zoom', { percent: 125 });
  await sleep(300);
  r.ratio125 = width / innerWidth;
  r.zoom500 = await call('set_zoom', { percent: 500 });
  await sleep(300);
  r.ratio500 = width / innerWidth;
  await call('set_zoom', { percent: 100 });
  r.notYetBuilt = await call('download_file', { params: { url: 'x', filename: 'y' } });
  r.misspelt = await call('set_dock_badg', {});
  r.red256 = await call('set_title_bar_color', { red: 256, green: 0, blue: 0 });
  r.fractionalCount = await call('set_dock_badge', { count: 1.5 });
  r.missingAction = await call('webview_navigate', {});
  r.capitalAction = await call('webview_navigate', { action: 'Reload' });
  r.badges = [];
  for (let i = 0; i < 3; i++) r.badges.push(await call('increment_dock_badge'));
  r.longLabel = await call('set_dock_badge_label', { label: 'seventeen chars!!' });
  r.afterLabel = await call('increment_dock_badge');
  r.cleared = await call('set_dock_badge', { count: 100000 });
  r.darkBefore = matchMedia('(prefers-color-scheme: dark)').matches;
  r.theme = await call('update_theme_mode', { mode: 'dark' });
  await sleep(300);
  r.darkAfter = matchMedia('(prefers-color-scheme: dark)').matches;
  r.themeCapital = await call('update_theme_mode', { mode: 'Dark' });
  await sleep(300);
  r.darkAfterCapital = matchMedia('(prefers-color-scheme: dark)').matches;
  r.openFile = await call('plugin:shell|open', { path: 'file:///etc/passwd' });
  r.openProgram = await call('plugin:shell|open', { path: 'vscode://open' });
  const handle = __SHELL__.window.getCurrentWindow();
  r.fullscreenBefore = await handle.isFullscreen();
  r.enter = await handle.setFullscreen(true).then(() => 'ok', (e) => String(e));
  r.fullscreenDuring = await handle.isFullscreen();
  r.leave = await handle.setFullscreen(false).then(() => 'ok', (e) => String(e));
  r.fullscreenAfter = await handle.isFullscreen();
  const same = document.getElementById('same');
  r.sameOriginFrameShell = typeof same.contentWindow.__SHELL__;
  r.color = await call('set_title_bar_color', { red: 200, green: 30, blue: 40 });
  r.done = true;
  await beacon(r);
})();
</script></head><body>
<iframe id="same" src="/frame-same"></iframe>
<iframe id="cross" src="%s/frame-cross"></iframe>
</body></html>""" % (CALLS, OTHER_ORIGIN)

CROSS_FRAME = """<!doctype html><script>
const r = { crossFrameOwnShell: typeof window.__SHELL__ };
try { r.crossFrameTop = typeof top.__SHELL__; } catch (e) { r.crossFrameTop = e.name; }
fetch('/beacon', { method: 'POST', body: JSON.stringify(r) });
</script>"""

OTHER_PAGE = """<!doctype html><html><head><script>
%s
(async () => {
  await beacon({ otherOrigin: await call('set_zoom', { percent: 150 }),
                 otherOpen: await call('plugin:shell|open', { path: 'https://example.com/' }) });
})();
</script></head><body>other site</body></html>""" % CALLS


SITE = f"http://127.0.0.1:{PORT}"
ACL_BADGE = "Command set_dock_badge not allowed by ACL"

# Helpers for a foreign document: each call settles into "ok", the error
# text, or "pending" when it has not settled within half a second.
RACE_HELPERS = CALLS + """
const settled = (promise) => Promise.race([
    promise.then(() => 'ok', (error) => String(error)),
    sleep(500).then(() => 'pending')]);
const hammer = async (invoke, ms) => {
  const results = [];
  const until = Date.now() + ms;
  while (Date.now() < until) {
    results.push(await settled(invoke('set_dock_badge', { count: 4242 })));
    await sleep(10);
  }
  return results;
};
"""

# A foreign top page that starts navigations to site pages and calls the
# bridge while each is in flight: one answers slowly and is stopped, one
# answers 204, one is a download.  The foreign document stays every time,
# and none of its calls may pass.
FOREIGN_NAVIGATOR = """<!doctype html><title>foreign</title><script>
%s
(async () => {
  const invoke = __SHELL__.core.invoke;
  const race = async (target, ms) => {
    location.href = '%s' + target;
    return hammer(invoke, ms);
  };
  const r = { race: true };
  r.slow = await race('/slow', 1500);
  window.stop();
  r.stopped = await hammer(invoke, 300);
  r.noContent = await race('/no-content', 1000);
  r.download = await race('/download', 1000);
  r.still = location.href;
  await beacon(r);
})();
</script>""" % (RACE_HELPERS, SITE)

# A cross-origin frame inside a site page: it opens a blank popup (of its
# own origin), sends it to a site page and calls through the popup's bridge
# while the popup navigates; then it keeps the popup's invoke and calls it
# after the popup shows the site page.
POPUP_FRAME = """<!doctype html><script>
%s
(async () => {
  const popup = open('about:blank');
  const invoke = popup.__SHELL__.core.invoke;
  popup.location.href = '%s/slow-popup';
  const during = await hammer(invoke, 1200);
  const reachable = () => { try { return popup.document !== null; } catch (e) { return false; } };
  const until = Date.now() + 20000;
  while (reachable() && Date.now() < until) await sleep(50);
  const popupLoaded = !reachable();
  for (let i = 0; i < 3; i++) invoke('set_dock_badge', { count: 4343 });
  await sleep(100);
  parent.postMessage('kept-called', '*');
  await beacon({ popupRace: true, during, popupLoaded });
})();
</script>""" % (RACE_HELPERS, SITE)

POPUP_PARENT = """<!doctype html><title>site</title><script>
addEventListener('message', async (event) => {
  if (event.data !== 'kept-called') return;
  // A call of the site's own, sent after the kept ones: once it shows on the
  // launcher, the kept calls have been answered.
  await __SHELL__.core.invoke('set_dock_badge', { count: 7 });
});
</script><iframe src="%s/popup-frame"></iframe>""" % OTHER_ORIGIN


def slow_page(delay):
    def answer(handler, server):
        server.stop_event.wait(delay)
        body = b"<!doctype html><title>site</title><p>site page"
        handler.send_response(200)
        handler.send_header("Content-Type", "text/html")
        handler.send_header("Content-Length", str(len(body)))
        handler.end_headers()
        try:
            handler.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the page stopped waiting for it
    return answer


def no_content(handler, server):
    handler.send_response(204)
    handler.end_headers()


def download(handler, server):
    body = b"a file"
    handler.send_response(200)
    handler.send_header("Content-Type", "application/octet-stream")
    handler.send_header("Content-Disposition", "attachment; filename=file.bin")
    handler.send_header("Content-Length", str(len(body)))
    handler.end_headers()
    handler.wfile.write(body)


class Bridge(AppTestCase):
    PORT = PORT

    def monitor_badges(self):
        monitor = subprocess.Popen(
            ["dbus-monitor", "--address", self.session.env["DBUS_SESSION_BUS_ADDRESS"],
             "type='signal',interface='com.canonical.Unity.LauncherEntry'"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(monitor.kill)
        return monitor

    def test_commands_from_the_site(self):
        self.server.routes["/"] = ("text/html", MAIN_PAGE)
        self.server.routes["/frame-same"] = ("text/html", "<!doctype html><p>same</p>")
        self.server.routes["/frame-cross"] = ("text/html", CROSS_FRAME)
        monitor = self.monitor_badges()
        app = self.session.start("bridge")
        r = self.server.beacon("done", timeout=40)
        self.assertIsNotNone(r, app.stderr())

        self.assertEqual(r["shellType"], "object")
        self.assertTrue(r["frozen"])
        self.assertEqual(r["zoom125"], {"ok": None})
        self.assertAlmostEqual(r["ratio125"], 1.25, delta=0.02)
        self.assertAlmostEqual(r["ratio500"], 2.0, delta=0.02)

        self.assertEqual(r["notYetBuilt"], {"err": "Command download_file not found"})
        self.assertEqual(r["misspelt"], {"err": "Command set_dock_badg not allowed by ACL"})
        for key in ("red256", "fractionalCount", "missingAction"):
            self.assertIn("invalid args", r[key]["err"], key)
        self.assertEqual(r["capitalAction"],
                         {"err": "Unknown webview_navigate action 'Reload' "
                                 "(expected reload|back|forward)"})
        self.assertEqual(r["badges"], [{"ok": None}] * 3)
        self.assertEqual(r["longLabel"], {"err": "Badge label must be 16 characters or fewer"})

        self.assertFalse(r["darkBefore"])
        self.assertTrue(r["darkAfter"])
        self.assertFalse(r["darkAfterCapital"])

        self.assertIn("only http, https, mailto and tel", r["openFile"]["err"])
        self.assertIn("only http, https, mailto and tel", r["openProgram"]["err"])

        self.assertEqual((r["fullscreenBefore"], r["enter"], r["fullscreenDuring"],
                          r["leave"], r["fullscreenAfter"]), (False, "ok", True, "ok", False))
        self.assertEqual(r["sameOriginFrameShell"], "undefined")
        cross = self.server.beacon("crossFrameOwnShell")
        self.assertEqual(cross["crossFrameOwnShell"], "undefined")
        self.assertEqual(cross["crossFrameTop"], "SecurityError")

        # The launcher saw 1, 2, 3, then 1 again after the label reset the
        # counter, then no badge.
        time.sleep(0.5)
        monitor.kill()
        output = monitor.stdout.read()
        counts = [line.split()[-1] for line in output.splitlines() if "int64" in line]
        self.assertEqual(counts, ["1", "2", "3", "1", "0"], output)
        self.assertIn("application://test.velto.e2e.bridge.desktop", output)

        self.assertTitleBarPainted(app, (200, 30, 40))

    def assertTitleBarPainted(self, app, colour):
        # Other tests' windows share the X screen and may lie on top: bring
        # ours to the front before reading the screen.
        subprocess.run(["xdotool", "windowraise", app.first_window()], check=False)

        def column():
            x, y, width, _ = app.window_geometry()
            return subprocess.run(
                ["import", "-window", "root", "-crop", f"1x120+{x + width // 2}+{y}", "txt:-"],
                capture_output=True, text=True).stdout.replace(" ", "")

        wait_until(lambda: "(%d,%d,%d" % colour in column(), 5)
        self.assertIn("(%d,%d,%d" % colour, column())

    def test_another_site_is_refused(self):
        self.server.routes["/"] = ("text/html",
                                   f"<script>location.href = '{OTHER_ORIGIN}/other'</script>")
        self.server.routes["/other"] = ("text/html", OTHER_PAGE)
        app = self.session.start("bridge")
        r = self.server.beacon("otherOrigin", timeout=30)
        self.assertIsNotNone(r, app.stderr())
        self.assertEqual(r["otherOrigin"], {"err": "Command set_zoom not allowed by ACL"})
        self.assertEqual(r["otherOpen"], {"err": "Command plugin:shell|open not allowed by ACL"})

    def test_a_foreign_page_racing_a_navigation_to_the_site_is_refused(self):
        self.server.routes["/"] = ("text/html",
                                   f"<script>location.href = '{OTHER_ORIGIN}/foreign'</script>")
        self.server.routes["/foreign"] = ("text/html", FOREIGN_NAVIGATOR)
        self.server.routes["/slow"] = slow_page(5)
        self.server.routes["/no-content"] = no_content
        self.server.routes["/download"] = download
        app = self.session.start("bridge")
        r = self.server.beacon("race", timeout=40)
        self.assertIsNotNone(r, app.stderr())
        self.assertEqual(r["still"], f"{OTHER_ORIGIN}/foreign", r)
        for case in ("slow", "stopped", "noContent", "download"):
            with self.subTest(case):
                self.assertGreater(len(r[case]), 5)
                self.assertEqual(set(r[case]), {ACL_BADGE})

    def test_a_frame_borrowing_a_blank_popup_is_refused(self):
        self.server.routes["/"] = ("text/html", POPUP_PARENT)
        self.server.routes["/popup-frame"] = ("text/html", POPUP_FRAME)
        self.server.routes["/slow-popup"] = slow_page(2)
        monitor = self.monitor_badges()
        app = self.session.start("bridge")
        r = self.server.beacon("popupRace", timeout=40)
        self.assertIsNotNone(r, app.stderr())
        self.assertTrue(r["popupLoaded"], r)
        # The site's own call (7) comes after the kept ones; none of those
        # (4343) nor of the racing ones (4242) reached the launcher.
        lines = []
        seen = wait_until(lambda: lines.append(monitor.stdout.readline()) or
                          any(line.strip().endswith("int64 7") for line in lines), 20)
        self.assertTrue(seen, "".join(lines))
        counts = [line.split()[-1] for line in lines if "int64" in line]
        with self.subTest("kept"):
            self.assertNotIn("4343", counts)
        with self.subTest("during"):
            self.assertGreater(len(r["during"]), 5, r)
            self.assertEqual(set(r["during"]), {ACL_BADGE}, r)
        self.assertEqual(counts, ["7"], "".join(lines))


if __name__ == "__main__":
    unittest.main()
