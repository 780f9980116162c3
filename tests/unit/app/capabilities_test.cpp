/*
 * Checks how command names map to permission names, how webview labels match glob patterns, and
 * how Capabilities grants a command. A command is granted only when some added capability matches
 * the webview label, the page's origin and the permission. A matching denial overrides any grant.
 * Capabilities are read from JSON documents.
 */
#include <gtest/gtest.h>

#include "shell/bridge/capabilities.h"

namespace velto::shell {
namespace {

TEST(Capabilities, PermissionNames) {
  // Underscores become hyphens under an allow- or deny- prefix. A "plugin:NAME|command" name
  // becomes "NAME:allow-command".
  EXPECT_EQ(allow_permission("set_dock_badge_label"), "allow-set-dock-badge-label");
  EXPECT_EQ(deny_permission("download_file"), "deny-download-file");
  EXPECT_EQ(allow_permission("plugin:window|set_fullscreen"), "window:allow-set-fullscreen");
  EXPECT_EQ(allow_permission("plugin:shell|open"), "shell:allow-open");
}

TEST(Capabilities, LabelPatterns) {
  // A pattern without '*' must match exactly. '*' matches any run of characters, including none.
  // Patterns are anchored at both ends, so "xvelto-1" fails.
  EXPECT_TRUE(label_matches("velto", "velto"));
  EXPECT_FALSE(label_matches("velto", "velto-1"));
  EXPECT_TRUE(label_matches("velto-*", "velto-12"));
  EXPECT_TRUE(label_matches("velto-*", "velto-"));
  EXPECT_FALSE(label_matches("velto-*", "other"));
  EXPECT_FALSE(label_matches("velto-*", "xvelto-1"));
  // The first '*' takes "x" and the second takes "a", leaving "b" to match the end.
  EXPECT_TRUE(label_matches("*-a*b", "x-aab"));
  EXPECT_TRUE(label_matches("*", ""));
}

TEST(Capabilities, GrantsByWebviewOriginAndPermission) {
  Capabilities checker;
  ASSERT_TRUE(checker.add(*parse_capability(R"({"identifier": "own", "webviews": ["velto", "velto-*"],
      "permissions": ["allow-set-zoom", "window:allow-is-fullscreen"]})")));
  ASSERT_TRUE(checker.add(*parse_capability(R"({"identifier": "site", "local": false,
      "webviews": ["velto", "velto-*"], "remote": {"urls": ["https://example.com/*",
      "http://127.0.0.1:8080/*"]}, "permissions": ["allow-set-zoom"]})")));

  struct Case {
    const char* label;
    const char* url;
    const char* command;
    bool allowed;
  };
  // Scheme, host and port must all match a pattern. A look-alike host that merely begins with the
  // allowed name is refused. is_fullscreen is granted only on the app page, since only "own" lists
  // it. Text that is not a URL is denied.
  const Case cases[] = {
      {"velto", "https://example.com/inbox", "set_zoom", true},
      {"velto-3", "https://example.com/", "set_zoom", true},
      {"other", "https://example.com/", "set_zoom", false},
      {"velto", "https://example.com:8443/", "set_zoom", false},
      {"velto", "http://example.com/", "set_zoom", false},
      {"velto", "https://evil.example/", "set_zoom", false},
      {"velto", "https://example.com.evil.example/", "set_zoom", false},
      {"velto", "http://127.0.0.1:8080/page", "set_zoom", true},
      {"velto", "http://127.0.0.1:8081/page", "set_zoom", false},
      {"velto", "velto://localhost/index.html", "set_zoom", true},
      {"velto", "velto://localhost/index.html", "plugin:window|is_fullscreen", true},
      {"velto", "https://example.com/", "plugin:window|is_fullscreen", false},
      {"velto", "https://example.com/", "set_title_bar_color", false},
      {"velto", "not a url", "set_zoom", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checker.allows(c.label, c.url, c.command), c.allowed)
        << c.label << " " << c.url << " " << c.command;
  }
  // Adding a second capability under an existing identifier is refused.
  EXPECT_FALSE(checker.add(*parse_capability(R"({"identifier": "own"})")));
}

TEST(Capabilities, ADenialWins) {
  Capabilities checker;
  ASSERT_TRUE(checker.add(*parse_capability(
      R"({"identifier": "a", "webviews": ["*"], "permissions": ["allow-set-zoom"]})")));
  ASSERT_TRUE(checker.add(*parse_capability(
      R"({"identifier": "b", "webviews": ["velto"], "permissions": ["deny-set-zoom"]})")));
  // "b" denies set_zoom for "velto", which beats "a"'s grant. "velto-1" does not match "b"'s
  // pattern, so it keeps the grant.
  EXPECT_FALSE(checker.allows("velto", "velto://localhost/", "set_zoom"));
  EXPECT_TRUE(checker.allows("velto-1", "velto://localhost/", "set_zoom"));
}

TEST(Capabilities, RejectsMalformedDocuments) {
  // Invalid JSON, a non-object root, a missing identifier, a non-array permissions value and an
  // unparseable remote URL pattern are all refused.
  EXPECT_FALSE(parse_capability("{"));
  EXPECT_FALSE(parse_capability("[]"));
  EXPECT_FALSE(parse_capability(R"({"webviews": []})"));
  EXPECT_FALSE(parse_capability(R"({"identifier": "x", "permissions": "allow-set-zoom"})"));
  EXPECT_FALSE(parse_capability(R"({"identifier": "x", "remote": {"urls": ["not a pattern"]}})"));
}

}  // namespace
}  // namespace velto::shell
