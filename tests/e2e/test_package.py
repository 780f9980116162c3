"""A parent project's app as a user gets it: mistakes in its documents stop
the build with every one listed, and an installed tree passes the desktop's
validators and runs with the page bridge from wherever it was installed."""

import json
import os
import shutil
import subprocess
import tempfile
import unittest

from harness import Session, wait_until

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

PARENT_CMAKE = """cmake_minimum_required(VERSION 3.25)
project(parent_pkg C CXX)
add_subdirectory("${VELTO_SOURCE}" velto)
velto_add_app(parent-pkg
  CONFIG ${CMAKE_CURRENT_SOURCE_DIR}/site/velto.json
  SHELL_CONFIG ${CMAKE_CURRENT_SOURCE_DIR}/site/shell.json
  PAGES ${CMAKE_CURRENT_SOURCE_DIR}/site/pages)
"""

PAGE = """<!doctype html><title>waiting</title><script>
document.title = typeof window.__SHELL__ === 'object' ? 'bridge present' : 'bridge missing';
</script>"""


class Package(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="velto-package-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.site = os.path.join(self.root, "site")
        os.makedirs(os.path.join(self.site, "pages"))
        with open(os.path.join(self.site, "pages", "index.html"), "w") as f:
            f.write(PAGE)
        with open(os.path.join(self.site, "shell.json"), "w") as f:
            json.dump({"product_name": "Parent Package", "version": "3.1.0",
                       "identifier": "test.velto.package",
                       "bundle": {"category": "Productivity",
                                  "short_description": "A packaged test app"}}, f)
        with open(os.path.join(self.root, "CMakeLists.txt"), "w") as f:
            f.write(PARENT_CMAKE)
        with open(os.path.join(REPO, "tests/e2e/apps/local/velto.json")) as f:
            self.config = json.load(f)
        self.config["windows"][0]["title"] = None

    def write_config(self, text):
        with open(os.path.join(self.site, "velto.json"), "w") as f:
            f.write(text)

    def build(self, build):
        return subprocess.run(["cmake", "--build", build, "--target", "parent-pkg", "-j", "2"],
                              capture_output=True, text=True)

    def test_checked_at_build_then_installed_and_run(self):
        build = os.path.join(self.root, "build")
        # Three mistakes: a wrong type, a missing field and an unknown value
        # of url_type; and a typo in a key, which is only a warning.
        broken = json.loads(json.dumps(self.config))
        window = broken["windows"][0]
        window["width"] = "wide"
        del window["resizable"]
        window["restore_last_urll"] = True
        window["url_type"] = "remote"
        self.write_config(json.dumps(broken, indent=2))
        subprocess.run(["cmake", "-S", self.root, "-B", build, f"-DVELTO_SOURCE={REPO}",
                        "-DCMAKE_INSTALL_PREFIX=/usr"], check=True, stdout=subprocess.DEVNULL)
        failed = self.build(build)
        output = failed.stdout + failed.stderr
        self.assertNotEqual(failed.returncode, 0, output)
        self.assertIn("error: `width`: invalid type for `width`: a string, expected a number", output)
        self.assertIn("error: `resizable`: missing field `resizable` in struct WindowConfig",
                      output)
        self.assertIn("warning: `restore_last_urll`: unknown field `restore_last_urll` is "
                      "ignored; did you mean `restore_last_url`?", output)
        self.assertIn("error: `url_type`: url_type must be 'web' or 'local', got 'remote'", output)
        self.assertIn("3 errors in the app's documents", output)
        self.assertFalse(os.path.exists(os.path.join(build, "parent-pkg")))

        self.write_config(json.dumps(self.config, indent=2))
        built = self.build(build)
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)

        stage = os.path.join(self.root, "stage")
        subprocess.run(["cmake", "--install", build], check=True, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, DESTDIR=stage))
        usr = os.path.join(stage, "usr")
        desktop = os.path.join(usr, "share/applications/test.velto.package.desktop")
        metainfo = os.path.join(usr, "share/metainfo/test.velto.package.metainfo.xml")
        checked = subprocess.run(["desktop-file-validate", desktop], capture_output=True,
                                 text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        checked = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo],
                                 capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        for size in (48, 64, 128, 256, 512):
            self.assertTrue(os.path.exists(os.path.join(
                usr, f"share/icons/hicolor/{size}x{size}/apps/test.velto.package.png")), size)
        # Only the parent's own app: not the shipped default one.
        installed = [os.path.relpath(os.path.join(d, f), usr)
                     for d, _, files in os.walk(usr) for f in files]
        self.assertFalse([p for p in installed if "lumen" in p or "lumenyard" in p], installed)
        self.assertEqual(os.listdir(os.path.join(usr, "bin")), ["parent-pkg"])

        # The build tree is moved away: the installed binary finds its
        # extension beside itself, or its page would have no bridge.
        os.rename(build, build + ".moved")
        binary = os.path.join(usr, "bin", "parent-pkg")
        version = subprocess.run([binary, "--version"], capture_output=True, text=True,
                                 timeout=30)
        self.assertEqual((version.returncode, version.stdout), (0, "Parent Package 3.1.0\n"))
        session = Session()
        self.addCleanup(session.close)
        with open(os.path.join(self.root, "stderr"), "wb") as err:
            app = subprocess.Popen([binary], env=session.env, stderr=err)
        self.addCleanup(lambda: app.poll() is None and app.kill())
        search = lambda name: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", name],
            capture_output=True, text=True).stdout.split()
        with open(os.path.join(self.root, "stderr")) as f:
            self.assertTrue(wait_until(lambda: search("^bridge present$"), 60),
                            (search("bridge"), f.read()))
        app.terminate()
        self.assertEqual(app.wait(10), 0)


if __name__ == "__main__":
    unittest.main()
