"""A broken config stops start-up with the exact message and status."""

import time
import unittest

from harness import Session


class BadDocuments(unittest.TestCase):
    def setUp(self):
        self.session = Session()
        self.addCleanup(self.session.close)

    def test_exit_status_and_message_for_each_bad_document(self):
        cases = [
            ("bad_json", 101, "[Velto] Failed to parse velto config: duplicate field `windows` "
                              "at line 3 column 3\n"),
            ("empty_windows", 101,
             "[Velto] velto.json must define at least one window configuration\n"),
            ("bad_url_type", 1, "[Velto] Fatal error while building application: "
                                "url_type must be 'web' or 'local', got 'remote'\n"),
            ("bad_origin_scheme", 1, "[Velto] Fatal error while building application: "
                                     "Remote IPC requires a literal HTTP or HTTPS origin\n"),
            ("bad_origin_host", 1, "[Velto] Fatal error while building application: "
                                   "Remote IPC requires a hostname\n"),
        ]
        for name, status, message in cases:
            with self.subTest(name):
                app = self.session.start(name)
                self.assertEqual(app.wait(15), status, app.stderr())
                self.assertIn(message, app.stderr())
                self.assertEqual(app.visible_windows(), [])


if __name__ == "__main__":
    unittest.main()
