"""Notifications on the desktop: each test runs its own notification server
(dunst) on its private bus and watches it with dunstctl."""

import json
import os
import subprocess
import unittest

from harness import AppTestCase, wait_until

PORT = 28482
DUNSTRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "dunstrc")

HELPERS = """
const beacon = (record) => fetch('/beacon', { method: 'POST', body: JSON.stringify(record) });
const notify = (id, title, body) => __SHELL__.core.invoke('send_notification',
    { params: { id, title, body, icon: '' } }).then((v) => v, (e) => ({ err: String(e) }));
const closeNote = (id) => __SHELL__.core.invoke('close_notification', { id })
    .then(() => 'ok', (e) => String(e));
"""

# The main page opens a second window of the same site; the two raise
# notifications together when the second says it is ready (storage event).
MAIN_PAGE = """<!doctype html><html><head><title>main</title><script>
%s
addEventListener('storage', async (event) => {
  if (event.key === 'ready') {
    beacon({ mainSame: await notify('m-1', 'Same title', 'Same body') });
  } else if (event.key === 'later') {
    beacon({ mainLater: await notify('m-2', 'Later title', 'Later body') });
  } else if (event.key === 'withdraw') {
    await notify('shared', 'Main own', 'main');
    beacon({ mainClosed: await closeNote('shared') });
  }
});
addEventListener('load', () => window.open('/second', 'second', 'width=400,height=300'));
</script></head><body>main</body></html>""" % HELPERS

SECOND_PAGE = """<!doctype html><html><head><title>second</title><script>
%s
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
addEventListener('load', async () => {
  const go = (key) => localStorage.setItem(key, String(Math.random()));
  go('ready');
  beacon({ secondSame: await notify('s-1', 'Same title', 'Same body') });
  // The same message again, raised by the main window 1.2 s after this one.
  beacon({ secondLater: await notify('s-2', 'Later title', 'Later body') });
  await sleep(1200);
  go('later');
});
</script></head><body>second</body></html>""" % HELPERS

CLICK_PAGE = """<!doctype html><html><head><title>click</title><script>
const beacon = (record) => fetch('/beacon', { method: 'POST', body: JSON.stringify(record) });
addEventListener('load', () => {
  const n = new Notification('Click me', { body: 'a body' });
  n.onclick = () => beacon({ clicked: true });
  n.onshow = () => beacon({ shown: true });
});
</script></head><body>click</body></html>"""


class NotificationServer:
    """dunst on the test's own bus, started and waited for before anything."""

    def __init__(self, env):
        self.env = env
        self.process = subprocess.Popen(["dunst", "-config", DUNSTRC], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        owned = wait_until(lambda: "boolean true" in subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
             "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.Notifications"],
            env=env, capture_output=True, text=True).stdout, 20)
        if not owned:
            raise AssertionError("dunst never took the notification name")

    def ctl(self, *args):
        return subprocess.run(["dunstctl", *args], env=self.env, capture_output=True,
                              text=True).stdout.strip()

    def displayed(self):
        out = self.ctl("count", "displayed")
        return int(out) if out.isdigit() else -1

    def history_summaries(self):
        out = self.ctl("history")
        try:
            data = json.loads(out)["data"][0]
        except (ValueError, KeyError, IndexError):
            return []
        return [entry["summary"]["data"] for entry in data]

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(5)


class NotificationTest(AppTestCase):
    PORT = PORT

    def setUp(self):
        super().setUp()
        self.dunst = NotificationServer(self.session.env)
        self.addCleanup(self.dunst.close)

    def test_two_windows_show_one_message_once_and_apart_twice(self):
        self.server.routes["/"] = ("text/html; charset=utf-8", MAIN_PAGE)
        self.server.routes["/second"] = ("text/html; charset=utf-8", SECOND_PAGE)
        app = self.session.start("notify")
        main = self.server.beacon("mainSame", timeout=30)
        second = self.server.beacon("secondSame", timeout=30)
        self.assertIsNotNone(main, app.stderr())
        self.assertIsNotNone(second, app.stderr())
        outcomes = sorted([json.dumps(main["mainSame"], sort_keys=True),
                           json.dumps(second["secondSame"], sort_keys=True)])
        self.assertEqual(outcomes, [
            '{"nativeClick": false, "suppressed": true}',
            '{"nativeClick": true, "suppressed": false}'])

        later_main = self.server.beacon("mainLater", timeout=30)
        later_second = self.server.beacon("secondLater", timeout=30)
        self.assertEqual(later_main["mainLater"], {"nativeClick": True, "suppressed": False})
        self.assertEqual(later_second["secondLater"], {"nativeClick": True, "suppressed": False})
        # One "Same" and two "Later" on the desktop: close them all and read
        # the server's history to see which ones they were.
        self.assertTrue(wait_until(lambda: self.dunst.displayed() == 3, 15), self.dunst.displayed())
        self.dunst.ctl("close-all")
        self.assertTrue(wait_until(lambda: self.dunst.displayed() == 0, 15))
        summaries = self.dunst.history_summaries()
        self.assertEqual(sorted(summaries), ["Later title", "Later title", "Same title"])

    def test_withdrawal_removes_only_the_calling_windows_notification(self):
        second = """<!doctype html><html><head><script>%s
addEventListener('load', async () => {
  beacon({ secondOwn: await notify('shared', 'Second own', 'second') });
  localStorage.setItem('withdraw', String(Math.random()));
});
</script></head><body>second</body></html>""" % HELPERS
        self.server.routes["/"] = ("text/html; charset=utf-8", MAIN_PAGE)
        self.server.routes["/second"] = ("text/html; charset=utf-8", second)
        app = self.session.start("notify")
        closed = self.server.beacon("mainClosed", timeout=30)
        self.assertIsNotNone(closed, app.stderr())
        self.assertEqual(closed["mainClosed"], "ok")
        # The main window's notification went to history; the second's stays up.
        self.assertTrue(wait_until(lambda: "Main own" in self.dunst.history_summaries(), 15),
                        self.dunst.history_summaries())
        self.assertTrue(wait_until(lambda: self.dunst.displayed() == 1, 15), self.dunst.displayed())
        self.assertNotIn("Second own", self.dunst.history_summaries())

    def test_a_click_raises_the_window_and_reaches_the_page(self):
        self.server.routes["/"] = ("text/html; charset=utf-8", CLICK_PAGE)
        app = self.session.start("notify")
        self.assertIsNotNone(self.server.beacon("shown", timeout=30), app.stderr())
        self.assertTrue(wait_until(lambda: self.dunst.displayed() == 1, 15))
        window = app.first_window()
        # Another window takes the focus, so the click has something to undo.
        subprocess.run(["xdotool", "windowminimize", window], check=False)
        self.dunst.ctl("action", "0")
        self.assertIsNotNone(self.server.beacon("clicked", timeout=15), app.stderr())
        active = wait_until(lambda: subprocess.run(["xdotool", "getactivewindow"],
                                                   capture_output=True, text=True).stdout.strip()
                            == window, 15)
        self.assertTrue(active, "the clicked notification's window was not brought forward")


if __name__ == "__main__":
    unittest.main()
