"""What the app keeps of the site stays the user's: the site's storage is
the owner's alone, and no page reads the clipboard without the user's
paste."""

import os
import stat
import subprocess
import unittest

from harness import AppTestCase, wait_until

PORT = 28431
SITE = f"http://127.0.0.1:{PORT}"
OTHER_ORIGIN = f"http://localhost:{PORT}"
SECRET = "correct-horse-battery-staple"

STORING_PAGE = """<!doctype html><title>storing</title><script>
document.cookie = 'session=abc; max-age=3600; path=/';
localStorage.setItem('note', 'kept');
fetch('/beacon', { method: 'POST', body: JSON.stringify({ stored: localStorage.getItem('note') }) });
</script>"""


def mode(path):
    return stat.S_IMODE(os.lstat(path).st_mode)


class Storage(AppTestCase):
    PORT = PORT

    def tree_modes(self, root):
        """Mode of every folder and plain file under root (links left out)."""
        found = {root: mode(root)}
        for folder, dirs, files in os.walk(root):
            for name in dirs + files:
                path = os.path.join(folder, name)
                if not os.path.islink(path):
                    found[path] = mode(path)
        return found

    def test_the_data_folder_and_what_is_in_it_are_the_owners_alone(self):
        folder = self.session.data_dir("private")
        self.server.routes["/"] = ("text/html", STORING_PAGE)
        # An earlier run's files, open to everyone, and a link out of the
        # folder whose target must stay as it is.
        os.makedirs(os.path.join(folder, "webkit", "data", "old"), mode=0o755)
        os.chmod(folder, 0o755)
        planted = os.path.join(folder, "webkit", "data", "old", "store.db")
        with open(planted, "w") as f:
            f.write("x")
        os.chmod(planted, 0o644)
        outside = os.path.join(self.session.root, "outside.txt")
        with open(outside, "w") as f:
            f.write("not ours to change")
        os.chmod(outside, 0o644)
        os.symlink(outside, os.path.join(folder, "webkit", "data", "link"))

        app = self.session.start("private")
        self.assertIsNotNone(self.server.beacon("stored", timeout=30), app.stderr())
        cookies = os.path.join(folder, "webkit", "data", "cookies.sqlite")
        self.assertTrue(wait_until(lambda: os.path.exists(cookies), 10), self.tree_modes(folder))
        self.assertEqual(mode(folder), 0o700)
        self.assertEqual(mode(planted), 0o600)
        self.assertEqual(mode(os.path.dirname(planted)), 0o700)
        self.assertEqual(mode(outside), 0o644)
        self.assertEqual(app.terminate(), 0, app.stderr())

        # What WebKit made during that run is closed up on the next start.
        self.server.beacons.clear()
        again = self.session.start("private")
        self.assertIsNotNone(self.server.beacon("stored", timeout=30), again.stderr())
        modes = self.tree_modes(folder)
        self.assertGreater(len(modes), 4, modes)
        self.assertIn(cookies, modes)
        open_to_others = {path: oct(m) for path, m in modes.items() if m & 0o077}
        self.assertEqual(open_to_others, {})
        self.assertEqual({path for path, m in modes.items()
                          if os.path.isdir(path) and m != 0o700}, set())
        self.assertEqual(mode(outside), 0o644)


# A site page with a cross-origin frame.  Nobody presses a key or clicks:
# the site page, the frame and a blank popup the frame opens all try to read
# the clipboard.
READER = """
const readers = async (win) => {
  const r = {};
  try {
    r.readText = await win.navigator.clipboard.readText();
  } catch (e) {
    r.readText = 'refused: ' + e.name;
  }
  const area = win.document.createElement('textarea');
  win.document.body.appendChild(area);
  area.focus();
  let command;
  try { command = win.document.execCommand('paste'); } catch (e) { command = e.name; }
  r.execCommand = { command, value: area.value };
  return r;
};
"""

CLIPBOARD_SITE = """<!doctype html><title>site</title><body><script>
%s
(async () => {
  while (innerWidth === 0) await new Promise((r) => setTimeout(r, 50));
  const frame = document.createElement('iframe');
  frame.src = '%s/reader-frame';
  document.body.appendChild(frame);
  const site = await readers(window);
  fetch('/beacon', { method: 'POST', body: JSON.stringify({ site }) });
})();
</script></body>""" % (READER, OTHER_ORIGIN)

CLIPBOARD_FRAME = """<!doctype html><body><script>
%s
(async () => {
  const popup = open('about:blank');
  const r = { frame: await readers(window), popup: await readers(popup) };
  fetch('/beacon', { method: 'POST', body: JSON.stringify(r) });
})();
</script></body>""" % READER


class Clipboard(AppTestCase):
    PORT = PORT

    def hold_clipboard(self, text):
        """Puts text on the X clipboard for as long as the test runs."""
        holder = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard"],
                                  stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, text=True, env=self.session.env)
        holder.stdin.write(text)
        holder.stdin.close()
        self.addCleanup(holder.wait, 5)
        self.addCleanup(holder.kill)
        read = lambda: subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                                      capture_output=True, text=True,
                                      env=self.session.env).stdout
        self.assertTrue(wait_until(lambda: read() == text, 10), "the clipboard was not set")

    def test_pages_without_a_user_paste_read_nothing(self):
        self.hold_clipboard(SECRET)
        self.server.routes["/"] = ("text/html", CLIPBOARD_SITE)
        self.server.routes["/reader-frame"] = ("text/html", CLIPBOARD_FRAME)
        app = self.session.start("private")
        site = self.server.beacon("site", timeout=30)
        framed = self.server.beacon("popup", timeout=30)
        self.assertIsNotNone(site, app.stderr())
        self.assertIsNotNone(framed, app.stderr())
        for name, record in (("site", site["site"]), ("frame", framed["frame"]),
                             ("popup", framed["popup"])):
            with self.subTest(name):
                self.assertNotIn(SECRET, str(record))
                self.assertTrue(record["readText"].startswith("refused"), record)
                self.assertEqual(record["execCommand"]["value"], "", record)


if __name__ == "__main__":
    unittest.main()
