"""Downloads as a user meets them: a file the page asks for lands in the
download folder with the page's cookie and referrer, and a file the webview
downloads itself never replaces one that is already there."""

import os
import unittest

from harness import AppTestCase, wait_until

PORT = 28481
ORIGIN = f"http://127.0.0.1:{PORT}"

HELPERS = """
const beacon = (record) => fetch('/beacon', { method: 'POST', body: JSON.stringify(record) });
const toasts = [];
// Record the toasts the app shows, and still show them.  The toast function
// arrives with the document, so the wrapper is put in place then.
const ready = new Promise((resolve) => addEventListener('DOMContentLoaded', () => {
  const shown = window.veltoToast;
  window.veltoToast = (text) => { toasts.push(text); beacon({ toast: text }); return shown(text); };
  resolve();
}));
"""

COMMAND_PAGE = """<!doctype html><html><head><title>downloads</title><script>
%s
document.cookie = 'sid=cookie-42; path=/';
ready.then(() => __SHELL__.core.invoke('download_file', { params: {
    url: '%s/files/report.pdf', filename: '../report.pdf', language: null,
    user_agent: navigator.userAgent, page_url: location.href + '#section' } })
  .then(() => beacon({ command: 'ok', toasts }), (e) => beacon({ command: String(e), toasts })));
</script></head><body>downloads</body></html>""" % (HELPERS, ORIGIN)

WEBVIEW_PAGE = """<!doctype html><html><head><title>webview download</title><script>
%s
addEventListener('load', () => {
  const frame = document.createElement('iframe');
  frame.src = '/attachment';
  document.body.appendChild(frame);
});
</script></head><body>webview</body></html>""" % HELPERS


class DownloadTest(AppTestCase):
    PORT = PORT

    def downloads(self):
        return os.path.join(self.session.env["HOME"], "Downloads")

    def test_the_page_command_saves_with_cookie_and_referrer(self):
        body = b"%PDF-1.4 test bytes\n" * 1000
        self.server.routes["/"] = ("text/html; charset=utf-8", COMMAND_PAGE)
        self.server.routes["/files/report.pdf"] = ("application/pdf", body)
        app = self.session.start("downloads")
        record = self.server.beacon("command", timeout=30)
        self.assertIsNotNone(record, app.stderr())
        self.assertEqual(record["command"], "ok", app.stderr())
        path = os.path.join(self.downloads(), "report.pdf")
        with open(path, "rb") as f:
            self.assertEqual(f.read(), body)
        self.assertEqual(record["toasts"], [
            "Start downloading~", "Download successful, saved to download directory~"])
        # The cookie of an IP-address host, picked from the whole store.
        self.assertIn(("/files/report.pdf", "sid=cookie-42"), self.server.cookies)
        headers = self.server.headers_of("/files/report.pdf")
        self.assertEqual(headers.get("Referer"), ORIGIN + "/")

    def test_a_webview_download_keeps_the_existing_file(self):
        os.makedirs(self.downloads(), exist_ok=True)
        existing = os.path.join(self.downloads(), "data.bin")
        with open(existing, "wb") as f:
            f.write(b"the user's own file")
        self.server.routes["/"] = ("text/html; charset=utf-8", WEBVIEW_PAGE)
        self.server.attachments["/attachment"] = ("data.bin", b"fresh bytes" * 5000)
        app = self.session.start("downloads")
        saved = os.path.join(self.downloads(), "data-1.bin")
        self.assertTrue(wait_until(lambda: os.path.exists(saved) and
                                   os.path.getsize(saved) == len(b"fresh bytes") * 5000, 30),
                        app.stderr() + str(os.listdir(self.downloads())))
        with open(existing, "rb") as f:
            self.assertEqual(f.read(), b"the user's own file")
        self.assertIsNotNone(self.server.beacon("toast", timeout=15), app.stderr())
        toasts = [b["toast"] for b in self.server.beacons if isinstance(b, dict) and "toast" in b]
        self.assertEqual(toasts, ["Download successful, saved to download directory~"])
        self.assertEqual(sorted(os.listdir(self.downloads())), ["data-1.bin", "data.bin"])


if __name__ == "__main__":
    unittest.main()
