"""The start-up timeline (VELTO_TIMELINE=1) and the rendering override."""

import re
import unittest

from harness import AppTestCase, wait_until

MARK = re.compile(r"^\[Velto\] timeline: (.+) at ([0-9]+\.[0-9]{3}) ms \(\+([0-9]+\.[0-9]) ms\)$")

# The order every start reaches them in.
IN_ORDER = ["process start", "config parsed", "gtk ready", "window built", "load started",
            "load committed", "load finished", "window revealed"]


def marks(text):
    found = []
    for line in text.splitlines():
        if line.startswith("[Velto] timeline:"):
            match = MARK.match(line)
            if match is None:
                raise AssertionError(f"malformed timeline line: {line!r}")
            found.append((match.group(1), float(match.group(2)), float(match.group(3))))
    return found


class Timeline(AppTestCase):
    def test_milestones_appear_once_each_in_order_on_one_clock(self):
        self.session.env["VELTO_TIMELINE"] = "1"
        app = self.session.start("local")
        self.assertVisibleSoon(app)
        self.assertTrue(wait_until(lambda: "window revealed" in app.stderr(), 15), app.stderr())
        found = marks(app.stderr())
        names = [name for name, _, _ in found]
        self.assertEqual(len(names), len(set(names)), names)
        self.assertEqual(names, IN_ORDER)
        monotonic = [at for _, at, _ in found]
        since_exec = [after for _, _, after in found]
        self.assertEqual(monotonic, sorted(monotonic))
        self.assertEqual(since_exec, sorted(since_exec))
        self.assertEqual(since_exec[0], 0.0)

    def test_silent_by_default(self):
        app = self.session.start("local")
        self.assertVisibleSoon(app)
        app.terminate()
        self.assertNotIn("timeline", app.stderr())


class AccelerationOverride(AppTestCase):
    def test_an_unknown_value_is_reported_once_and_the_app_runs_on(self):
        self.session.env["VELTO_HARDWARE_ACCELERATION"] = "sideways"
        app = self.session.start("local")
        self.assertVisibleSoon(app)
        app.terminate()
        lines = [line for line in app.stderr().splitlines() if "VELTO_HARDWARE_ACCELERATION" in line]
        self.assertEqual(lines, ["[Velto] Ignoring VELTO_HARDWARE_ACCELERATION=sideways: "
                                 "expected auto, always or never"])

    def test_known_values_are_taken_silently(self):
        for value in ("never", "always", "auto"):
            with self.subTest(value=value):
                self.session.env["VELTO_HARDWARE_ACCELERATION"] = value
                app = self.session.start("local")
                self.assertVisibleSoon(app)
                app.terminate()
                self.assertNotIn("VELTO_HARDWARE_ACCELERATION", app.stderr())


if __name__ == "__main__":
    unittest.main()
