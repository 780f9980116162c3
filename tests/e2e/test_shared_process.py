"""Further windows of the site run in the web process already open."""

import os
import unittest

from harness import AppTestCase, wait_until


def web_processes(pid):
    """The WebKit web processes among the app's children."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                text = f.read()
        except OSError:
            continue
        name = text[text.index("(") + 1:text.rindex(")")]
        parent = int(text[text.rindex(")") + 2:].split()[1])
        if parent == pid and name.startswith("WebKitWebProces"):
            found.append(int(entry))
    return found


class SharedWebProcess(AppTestCase):
    PORT = 28560

    def test_a_second_window_of_the_site_joins_the_first_windows_web_process(self):
        app = self.session.start("shared_process")
        self.assertVisibleSoon(app)
        self.assertTrue(wait_until(lambda: self.server.paths().count("/") >= 1, 15), app.stderr())
        first = web_processes(app.pid)
        self.assertEqual(len(first), 1, first)
        second = self.session.start("shared_process")
        self.assertEqual(second.wait(15), 0, second.stderr())
        # The new window's page comes from a web process: by the time it asks
        # for the page, a process of its own would already be running.
        self.assertTrue(wait_until(lambda: self.server.paths().count("/") >= 2, 15),
                        self.server.paths())
        self.assertEqual(web_processes(app.pid), first)


if __name__ == "__main__":
    unittest.main()
