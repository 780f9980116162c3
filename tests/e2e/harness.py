"""Runs app binaries as a user would and watches them from outside: the X
server of the private session, a private session bus per test, fresh home
and XDG folders per test, and a local HTTP server that records requests."""

import errno
import http.server
import json
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import unittest

BIN = os.environ.get("VELTO_E2E_BIN", "")


def wait_until(condition, timeout=10.0, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            return value
        time.sleep(interval)


def net_wm_state(window):
    """The window manager's state atoms of an X window, as xprop prints them."""
    return subprocess.run(["xprop", "-id", window, "_NET_WM_STATE"], capture_output=True,
                          text=True).stdout


PAGE = """<!doctype html><html><head><title>{title}</title></head>
<body><h1>{title}</h1>{script}</body></html>"""


class Server:
    """Serves test pages on 127.0.0.1 and records every request path.

    Test apps have their address compiled in, so each test file owns a fixed
    port in 28400-28499: below the kernel's ephemeral range (32768-60999),
    where any outgoing connection of the suite could be holding it."""

    def __init__(self, port):
        self.requests = []  # (monotonic time, path)
        self.routes = {}    # path -> (content type, body), or a function(handler, server)
        self.beacons = []   # JSON bodies posted to /beacon
        self.cookies = []   # (path, Cookie header) of every GET
        self.stop_event = threading.Event()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_POST(self):
                length = int(self.headers.get("Content-Length", "0"))
                body = self.rfile.read(length)
                server.requests.append((time.monotonic(), "POST " + self.path))
                if self.path.startswith("/beacon"):
                    server.beacons.append(json.loads(body or b"null"))
                self.send_response(204)
                self.send_header("Access-Control-Allow-Origin", "*")
                self.end_headers()

            def do_GET(self):
                server.requests.append((time.monotonic(), self.path))
                server.cookies.append((self.path, self.headers.get("Cookie")))
                if self.path in server.routes and callable(server.routes[self.path]):
                    # A route that answers for itself (a delay, a status without a body).
                    server.routes[self.path](self, server)
                    return
                if self.path in server.routes:
                    content_type, body = server.routes[self.path]
                    body = body.encode() if isinstance(body, str) else body
                    self.send_response(200)
                    self.send_header("Content-Type", content_type)
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                    return
                if self.path.startswith("/never"):
                    # Headers and part of the body, then nothing: the load never finishes.
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html")
                    self.send_header("Content-Length", "100000")
                    self.end_headers()
                    self.wfile.write(b"<!doctype html><title>never</title><p>loading")
                    self.wfile.flush()
                    server.stop_event.wait(60)
                    return
                if self.path.startswith("/favicon"):
                    self.send_response(404)
                    self.end_headers()
                    return
                script = ""
                if self.path == "/":
                    # Move on to a second page, so "the last page" is not the start page.
                    script = "<script>setTimeout(() => location.href = '/visited?n=1', 300)</script>"
                body = PAGE.format(title=self.path, script=script).encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

        try:
            self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
        except OSError as error:
            if error.errno == errno.EADDRINUSE:
                # Test apps have their address compiled in, so the port cannot move;
                # say which one is taken instead of failing obscurely.
                raise RuntimeError(
                    f"port {port} on 127.0.0.1 is taken by another process; the test app "
                    f"for this test has it compiled in, so free it and run again") from error
            raise
        self.httpd.daemon_threads = True
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def beacon(self, key, timeout=15):
        """The first posted record that has this key."""
        found = wait_until(lambda: next((b for b in self.beacons
                                         if isinstance(b, dict) and key in b), None), timeout)
        return found

    def paths(self):
        return [p for _, p in self.requests]

    def first_time(self, path):
        for t, p in self.requests:
            if p == path:
                return t
        return None

    def close(self):
        self.stop_event.set()
        self.httpd.shutdown()
        self.httpd.server_close()


class App:
    """One running copy of an app binary."""

    def __init__(self, session, name):
        self.session = session
        self.name = name
        self.stderr_path = os.path.join(session.root, f"{name}-{time.monotonic_ns()}.stderr")
        self.started = time.monotonic()
        with open(self.stderr_path, "wb") as err:
            self.process = subprocess.Popen(
                [os.path.join(BIN, f"e2e_{name}")], env=session.env,
                stdout=subprocess.DEVNULL, stderr=err, stdin=subprocess.DEVNULL)

    @property
    def pid(self):
        return self.process.pid

    def stderr(self):
        with open(self.stderr_path, "r", errors="replace") as f:
            return f.read()

    def visible_windows(self):
        # xdotool gives up on the whole search when any window vanishes under
        # it (another process exiting), so a search that hit an X error is run
        # again.
        for _ in range(5):
            result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)],
                                    capture_output=True, text=True)
            if "X Error" not in result.stderr and "BadWindow" not in result.stderr:
                break
            time.sleep(0.05)
        return result.stdout.split()

    def is_visible(self):
        return bool(self.visible_windows())

    def first_window(self, timeout=15):
        """The first visible window, waiting for one to appear (a page can run
        its first script before the window manager has mapped the window)."""
        windows = wait_until(self.visible_windows, timeout)
        if not windows:
            raise AssertionError(f"{self.name} never showed a window\n" + self.stderr())
        return windows[0]

    def window_geometry(self):
        """(x, y, width, height) of the first visible top-level window."""
        windows = self.visible_windows()
        if not windows:
            return None
        out = subprocess.run(["xwininfo", "-id", windows[0]], capture_output=True, text=True).stdout
        values = {}
        for line in out.splitlines():
            line = line.strip()
            for key in ("Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"):
                if line.startswith(key):
                    values[key] = int(line.split(":")[1])
        return (values["Absolute upper-left X:"], values["Absolute upper-left Y:"],
                values["Width:"], values["Height:"])

    def close_window(self):
        for window in self.visible_windows():
            subprocess.run(["wmctrl", "-i", "-c", window], check=False)

    def terminate(self, timeout=10):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        return self.process.wait(timeout)

    def wait(self, timeout=10):
        return self.process.wait(timeout)

    def alive(self):
        return self.process.poll() is None


class Session:
    """Fresh home, XDG folders and session bus for one test."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="velto-e2e-")
        home = os.path.join(self.root, "home")
        self.env = dict(os.environ)
        self.env.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
        })
        for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
            os.makedirs(self.env[key], exist_ok=True)
        bus = subprocess.run(
            ["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
            capture_output=True, text=True, check=True).stdout.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus[0]
        self.bus_pid = int(bus[1])
        self.apps = []

    def start(self, name):
        app = App(self, name)
        self.apps.append(app)
        return app

    def data_dir(self, name):
        return os.path.join(self.env["XDG_DATA_HOME"], f"test.velto.e2e.{name}")

    def read_state(self, name):
        with open(os.path.join(self.data_dir(name), ".window-state.json")) as f:
            return json.load(f)

    def close(self):
        for app in self.apps:
            if app.alive():
                app.process.kill()
                app.process.wait(5)
        try:
            os.kill(self.bus_pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        shutil.rmtree(self.root, ignore_errors=True)


class AppTestCase(unittest.TestCase):
    PORT = None

    def setUp(self):
        self.session = Session()
        self.addCleanup(self.session.close)
        if self.PORT:
            self.server = Server(self.PORT)
            self.addCleanup(self.server.close)

    def assertVisibleSoon(self, app, timeout=15):
        self.assertTrue(wait_until(app.is_visible, timeout), f"{app.name} never showed a window\n"
                        + app.stderr())
