"""A parent CMake project adds this repository and builds an app for its own
site from its own documents, as users do."""

import json
import os
import shutil
import subprocess
import tempfile
import unittest

from harness import Session, wait_until

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

PARENT_CMAKE = """cmake_minimum_required(VERSION 3.25)
project(parent_site C CXX)
add_subdirectory("${VELTO_SOURCE}" velto)
velto_add_app(parent-site
  CONFIG ${CMAKE_CURRENT_SOURCE_DIR}/site/velto.json
  SHELL_CONFIG ${CMAKE_CURRENT_SOURCE_DIR}/site/shell.json
  PAGES ${CMAKE_CURRENT_SOURCE_DIR}/site/pages)
"""


class ParentProject(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="velto-parent-")
        self.addCleanup(shutil.rmtree, self.root, True)
        site = os.path.join(self.root, "site")
        os.makedirs(os.path.join(site, "pages"))
        with open(os.path.join(REPO, "tests/e2e/apps/local/velto.json")) as f:
            config = json.load(f)
        config["windows"][0]["title"] = "Parent site"
        with open(os.path.join(site, "velto.json"), "w") as f:
            json.dump(config, f)
        with open(os.path.join(site, "shell.json"), "w") as f:
            json.dump({"product_name": "Parent Site", "version": "2.0.0",
                       "identifier": "test.velto.parent"}, f)
        with open(os.path.join(site, "pages", "index.html"), "w") as f:
            f.write("<!doctype html><title>Parent page</title><p>From the parent project")
        with open(os.path.join(self.root, "CMakeLists.txt"), "w") as f:
            f.write(PARENT_CMAKE)

    def test_builds_and_runs_an_app_from_its_own_documents(self):
        build = os.path.join(self.root, "build")
        subprocess.run(["cmake", "-S", self.root, "-B", build, f"-DVELTO_SOURCE={REPO}"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", build, "--target", "parent-site", "-j", "2"],
                       check=True, stdout=subprocess.DEVNULL)
        binary = os.path.join(build, "parent-site")
        self.assertTrue(os.path.exists(binary))

        session = Session()
        self.addCleanup(session.close)
        with open(os.path.join(self.root, "stderr"), "wb") as err:
            app = subprocess.Popen([binary], env=session.env, stderr=err)
        self.addCleanup(lambda: app.poll() is None and app.kill())
        windows = lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Parent site$"],
            capture_output=True, text=True).stdout.split()
        self.assertTrue(wait_until(windows, 30))
        app.terminate()
        self.assertEqual(app.wait(10), 0)
        # Its own identifier names its data folder.
        self.assertTrue(os.path.isdir(os.path.join(session.env["XDG_DATA_HOME"],
                                                   "test.velto.parent")))


if __name__ == "__main__":
    unittest.main()
