"""Sign-in prompt and the site's own certificate, in the real app: the prompt
driven with real keys, the certificate exception only for the site's host,
the restored address behind the prompt, and the blank first page only when
one of the two settings asks for it."""

import base64
import http.server
import json
import os
import ssl
import subprocess
import tempfile
import threading
import time
import unittest

from harness import AppTestCase, wait_until

BASIC_PORT = 28441
TLS_PORT = 28442
OTHER_TLS_PORT = 28443
PLAIN_PORT = 28444

# Reports what the page saw: history.length counts a blank page shown first.
PAGE = """<!doctype html><title>{title}</title><p>{title}</p><script>
fetch('/beacon', {{method: 'POST', body: JSON.stringify({{
  page: location.pathname, history: history.length}})}}).then(() => {{ {after} }});
</script>"""

# WebKit keeps a finished blank page in the history (history.length counts
# it) only with accelerated compositing; without it (the choice on software
# GL, as in this session) the site replaces the blank entry even when the
# blank page had finished loading first.  The history checks run with it on,
# where they tell the two orders apart.
COUNTS_THE_BLANK_PAGE = {"VELTO_HARDWARE_ACCELERATION": "always"}


class SiteServer:
    """A test site on 127.0.0.1 that can demand HTTP Basic and speak TLS.

    Records every request (path and Authorization header), posted beacons,
    and TLS handshakes the client broke off."""

    def __init__(self, port, password=None, certificate=None, after=""):
        self.requests = []      # (path, Authorization header or None)
        self.beacons = []
        self.refused_handshakes = 0
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
                server.beacons.append(json.loads(body or b"null"))
                self.send_response(204)
                self.end_headers()

            def do_GET(self):
                given = self.headers.get("Authorization")
                server.requests.append((self.path, given))
                if self.path.startswith("/favicon"):
                    self.send_response(404)
                    self.end_headers()
                    return
                if password is not None and given != password:
                    self.send_response(401)
                    self.send_header("WWW-Authenticate", 'Basic realm="Staff Area"')
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                body = PAGE.format(title=self.path, after=after).encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

        class Server(http.server.ThreadingHTTPServer):
            daemon_threads = True

            def get_request(self):
                sock, address = super().get_request()
                if certificate is None:
                    return sock, address
                context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
                context.load_cert_chain(*certificate)
                sock.settimeout(30)
                try:
                    return context.wrap_socket(sock, server_side=True), address
                except (ssl.SSLError, OSError):
                    server.refused_handshakes += 1
                    sock.close()
                    raise

        try:
            self.httpd = Server(("127.0.0.1", port), Handler)
        except OSError as error:
            raise RuntimeError(f"port {port} on 127.0.0.1 is taken; this test's app has it "
                               f"compiled in, so free it and run again") from error
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def paths(self):
        return [p for p, _ in self.requests]

    def beacon(self, timeout=20):
        return wait_until(lambda: self.beacons[0] if self.beacons else None, timeout)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def self_signed(folder, name, san):
    cert = os.path.join(folder, f"{name}.crt")
    key = os.path.join(folder, f"{name}.key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-keyout", key, "-out", cert, "-subj", f"/CN={name}",
                    "-addext", f"subjectAltName={san}"],
                   check=True, capture_output=True)
    return cert, key


def basic(user, password):
    return "Basic " + base64.b64encode(f"{user}:{password}".encode()).decode()


class AuthTestCase(AppTestCase):
    def serve(self, *args, **kwargs):
        server = SiteServer(*args, **kwargs)
        self.addCleanup(server.close)
        return server

    def prompt(self, app, title, timeout=20):
        """The app's visible window with exactly this title."""
        def find():
            for window in app.visible_windows():
                name = subprocess.run(["xdotool", "getwindowname", window],
                                      capture_output=True, text=True).stdout.strip()
                if name == title:
                    return window
            return None
        window = wait_until(find, timeout)
        self.assertTrue(window, f"no window titled {title!r}\n" + app.stderr())
        return window

    def type_into(self, window, *steps):
        """Real key input: focus the prompt, then type text or press keys."""
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=False,
                       capture_output=True)
        self.assertTrue(wait_until(lambda: subprocess.run(
            ["xdotool", "getactivewindow"], capture_output=True, text=True).stdout.strip()
            == window, 10), "the prompt never got the keyboard focus")
        for kind, value in steps:
            command = ["xdotool", "type", "--delay", "30", value] if kind == "type" \
                else ["xdotool", "key", value]
            subprocess.run(command, check=True)

    def sign_in(self, app, window, user, password):
        # The main window is still hidden behind the first prompt and comes up
        # by itself a moment later, taking the focus: type only after that.
        self.prompt(app, "Auth Test")
        self.type_into(window, ("type", user), ("key", "Tab"), ("type", password),
                       ("key", "Return"))


class BasicSignIn(AuthTestCase):
    PASSWORD = "Pw-9xq7"
    GOOD = basic("user", "Pw-9xq7")

    def test_prompts_again_after_a_wrong_password_then_signs_in(self):
        self.session.env.update(COUNTS_THE_BLANK_PAGE)
        site = self.serve(BASIC_PORT, password=self.GOOD)
        app = self.session.start("auth_basic")
        first = self.prompt(app, "Sign In to 127.0.0.1")
        self.assertEqual(site.paths(), ["/"])
        self.sign_in(app, first, "user", "wrong")

        retry = self.prompt(app, "Couldn't Sign In to 127.0.0.1")
        self.assertIn(("/", basic("user", "wrong")), site.requests)
        self.sign_in(app, retry, "user", self.PASSWORD)

        beacon = site.beacon()
        self.assertIsNotNone(beacon, app.stderr())
        self.assertEqual(beacon["page"], "/")
        # The blank page came first, so the handling was in place before the site.
        self.assertEqual(beacon["history"], 2)
        self.assertIn(("/", self.GOOD), site.requests)
        self.assertEqual(app.terminate(), 0)

        # Nothing was kept on disk: the next run asks again.
        for secret in (self.PASSWORD, self.GOOD.split()[1]):
            self.assertFalse(self.files_containing(secret.encode()), secret)
        site.requests.clear()
        again = self.session.start("auth_basic")
        self.prompt(again, "Sign In to 127.0.0.1")
        self.assertEqual(again.terminate(), 0)

    def files_containing(self, needle):
        found = []
        for folder, _, files in os.walk(self.session.env["HOME"]):
            for name in files:
                path = os.path.join(folder, name)
                try:
                    with open(path, "rb") as f:
                        if needle in f.read():
                            found.append(path)
                except OSError:
                    pass
        return found

    def test_the_restored_address_is_what_loads_behind_the_prompt(self):
        site = self.serve(BASIC_PORT, password=self.GOOD)
        folder = self.session.data_dir("auth_basic")
        os.makedirs(folder)
        with open(os.path.join(folder, "last-url.txt"), "w") as f:
            f.write(f"http://127.0.0.1:{BASIC_PORT}/restored?at=1")
        app = self.session.start("auth_basic")
        window = self.prompt(app, "Sign In to 127.0.0.1")
        self.assertEqual(site.paths(), ["/restored?at=1"])
        self.sign_in(app, window, "user", self.PASSWORD)
        beacon = site.beacon()
        self.assertIsNotNone(beacon, app.stderr())
        self.assertEqual(beacon["page"], "/restored")
        self.assertEqual(app.terminate(), 0)


class OwnCertificate(AuthTestCase):
    def test_only_the_sites_own_self_signed_certificate_is_accepted(self):
        folder = tempfile.mkdtemp(prefix="velto-auth-tls-", dir=self.session.root)
        own = self_signed(folder, "127.0.0.1", "IP:127.0.0.1")
        foreign = self_signed(folder, "localhost", "DNS:localhost")
        other = self.serve(OTHER_TLS_PORT, certificate=foreign)
        # The site's page moves on to another host with a bad certificate.
        site = self.serve(TLS_PORT, certificate=own,
                          after=f"location.href = 'https://localhost:{OTHER_TLS_PORT}/';")
        app = self.session.start("auth_tls")

        beacon = site.beacon()
        self.assertIsNotNone(beacon, app.stderr())
        self.assertEqual(beacon["page"], "/")
        self.assertEqual(beacon["history"], 2)

        # The other host's handshake is broken off by the app and never retried.
        self.assertTrue(wait_until(lambda: other.refused_handshakes > 0, 20), app.stderr())
        time.sleep(1.5)  # a retry would come at once; give it time to show
        self.assertEqual(other.requests, [])
        self.assertEqual(app.terminate(), 0)


class NeitherSetting(AuthTestCase):
    def test_the_site_is_the_first_page_without_a_blank_page_before_it(self):
        self.session.env.update(COUNTS_THE_BLANK_PAGE)
        site = self.serve(PLAIN_PORT)
        app = self.session.start("auth_none")
        beacon = site.beacon()
        self.assertIsNotNone(beacon, app.stderr())
        self.assertEqual(beacon, {"page": "/", "history": 1})
        self.assertEqual(app.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
