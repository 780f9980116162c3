/*
 * Exercises parse_velto_config on the shipped config and on documents spliced from the fixtures.
 * It covers defaults for optional fields and a table of rejected documents whose error must name
 * both the fault and a line. It also covers skipping unknown keys, the positional array form,
 * fractional sizes, a null title, and the rule for restoring the last URL.
 */
#include <gtest/gtest.h>

#include "app/config/config_parser.h"
#include "config_fixtures.h"

namespace velto {
namespace {

using test::document_with_window;
using test::kWindowEntry;
using test::window_with;

TEST(ConfigParser, ReadsTheShippedDocument) {
  // VELTO_SOURCE_DIR is a compile-time definition pointing at the source tree. The file is read in
  // binary mode, 4096 bytes at a time, until fread returns 0.
  const std::string path = std::string(VELTO_SOURCE_DIR) + "/config/velto.json";
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);

  auto config = parse_velto_config(text);
  ASSERT_TRUE(config) << config.error().description;
  ASSERT_EQ(config->windows.size(), 1u);
  const WindowConfig& w = config->windows[0];
  EXPECT_EQ(w.url, "https://lumenyard.app/");
  EXPECT_EQ(w.url_type, "web");
  EXPECT_EQ(w.width, 1280);
  EXPECT_EQ(w.height, 820);
  EXPECT_TRUE(w.dark_mode);
  EXPECT_TRUE(w.hide_on_close);
  EXPECT_FALSE(w.title.has_value());
  EXPECT_EQ(w.zoom, 100u);
  EXPECT_TRUE(w.restores_last_url());
  EXPECT_TRUE(config->system_tray.for_current_os());
  EXPECT_EQ(config->user_agent.for_current_os(),
            "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) "
            "Version/26.0 Safari/605.1.15");
  EXPECT_EQ(config->system_tray_path, "png/icon_512.png");
}

TEST(ConfigParser, OptionalFieldsTakeTheirDefaults) {
  // The fixture entry leaves out restore_last_url, zoom, title, min_width and the other optional
  // fields, so each value checked below is a default.
  auto config = parse_velto_config(document_with_window(kWindowEntry));
  ASSERT_TRUE(config) << config.error().description;
  const WindowConfig& w = config->windows[0];
  EXPECT_TRUE(w.restore_last_url);
  EXPECT_EQ(w.zoom, 100u);
  EXPECT_FALSE(w.title.has_value());
  EXPECT_FALSE(w.transparent_title_bar);
  EXPECT_EQ(w.min_width, 0);
  EXPECT_EQ(w.internal_url_regex, "");
  EXPECT_EQ(config->download_dir, "");
  EXPECT_FALSE(config->multi_window);
}

// name becomes the generated test's suffix. expected_fragment must appear in the error
// description.
struct RejectCase {
  const char* name;
  std::string document;
  const char* expected_fragment;
};

class ConfigRejects : public testing::TestWithParam<RejectCase> {};

// Besides the fragment, every rejection must mention "line", so each error points at a place in
// the document.
TEST_P(ConfigRejects, WithADescriptionNamingTheFault) {
  auto config = parse_velto_config(GetParam().document);
  ASSERT_FALSE(config) << "accepted: " << GetParam().document;
  EXPECT_NE(config.error().description.find(GetParam().expected_fragment), std::string::npos)
      << config.error().description;
  EXPECT_NE(config.error().description.find("line"), std::string::npos)
      << config.error().description;
}

// Duplicate keys are caught even when the key is unknown. zoom must be a non-negative whole number
// below 2^32, so a string, -5, 12.5 and 4294967296 all fail. null is refused for maximize, while a
// later test accepts it for title. A four-item user_agent array is rejected as an invalid length.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigRejects,
    testing::Values(
        RejectCase{"syntax", "{ \"windows\": [ }", "line 1 column"},
        RejectCase{"trailing", document_with_window(kWindowEntry) + " {}", "trailing"},
        RejectCase{"duplicate_known", document_with_window(window_with("\"width\": 3")),
                   "duplicate field `width`"},
        RejectCase{"duplicate_unknown",
                   document_with_window(window_with("\"x\": 1, \"x\": [1]")),
                   "duplicate field `x`"},
        RejectCase{"missing_required",
                   "{ \"windows\": [], \"user_agent\": {\"macos\":\"\",\"linux\":\"\","
                   "\"windows\":\"\"}, \"system_tray_path\": \"\", \"proxy_url\": \"\" }",
                   "missing field `system_tray`"},
        RejectCase{"missing_linux_entry",
                   "{ \"windows\": [], \"user_agent\": {\"macos\":\"\",\"windows\":\"\"}, "
                   "\"system_tray\": {\"macos\":true,\"linux\":true,\"windows\":true}, "
                   "\"system_tray_path\": \"\", \"proxy_url\": \"\" }",
                   "missing field `linux`"},
        RejectCase{"wrong_type", document_with_window(window_with("\"zoom\": \"100\"")),
                   "`zoom`"},
        RejectCase{"negative_zoom", document_with_window(window_with("\"zoom\": -5")), "`zoom`"},
        RejectCase{"fractional_zoom", document_with_window(window_with("\"zoom\": 12.5")),
                   "`zoom`"},
        RejectCase{"zoom_above_u32",
                   document_with_window(window_with("\"zoom\": 4294967296")), "`zoom`"},
        RejectCase{"null_outside_title", document_with_window(window_with("\"maximize\": null")),
                   "`maximize`"},
        RejectCase{"root_not_object", "[1, 2", "line 1"},
        RejectCase{"array_form_too_long",
                   "{ \"windows\": [], \"user_agent\": [\"a\",\"b\",\"c\",\"d\"], "
                   "\"system_tray\": [true,true,true], \"system_tray_path\": \"\", "
                   "\"proxy_url\": \"\" }",
                   "invalid length"}),
    [](const testing::TestParamInfo<RejectCase>& info) { return info.param.name; });

TEST(ConfigParser, SkipsUnknownKeysWhateverTheirType) {
  // Unknown keys at the root and inside a window entry are skipped whatever their type, including
  // nested objects, arrays and null.
  auto config = parse_velto_config(
      "{ \"inject\": [\"/tmp/a.js\", {\"deep\": [1, null]}], \"windows\": [" +
      window_with("\"future\": {\"x\": [true]}") + "]," + test::kRootTail + "}");
  ASSERT_TRUE(config) << config.error().description;
  EXPECT_EQ(config->windows[0].url, "https://example.com/");
}

TEST(ConfigParser, AcceptsTheArrayFormForEveryRecord) {
  // A window entry written as an array of its values in field order, with
  // the trailing optional fields left out.
  const std::string window =
      R"(["local.html", false, false, false, false, false, 640.5, 480, true, "local", false,
          false, false, "", false, false, false, false, "Title", false, false, false])";
  auto config = parse_velto_config(
      "[[" + window + "], [\"m\", \"l\", \"w\"], [false, false, true], \"\", \"\"]");
  ASSERT_TRUE(config) << config.error().description;
  const WindowConfig& w = config->windows[0];
  EXPECT_EQ(w.url, "local.html");
  EXPECT_EQ(w.width, 640.5);
  EXPECT_EQ(w.url_type, "local");
  EXPECT_FALSE(w.restore_last_url);
  EXPECT_EQ(w.title, "Title");
  EXPECT_EQ(w.zoom, 100u);
  // Both for_current_os checks expect the second entry ("l" and the linux tray flag false), as do
  // the Linux user agent expected from the shipped file.
  EXPECT_EQ(config->user_agent.for_current_os(), "l");
  EXPECT_FALSE(config->system_tray.for_current_os());
}

TEST(ConfigParser, AcceptsFractionalSizesAndNullTitle) {
  auto config = parse_velto_config(
      document_with_window(window_with("\"title\": null, \"min_height\": 500.25")));
  ASSERT_TRUE(config) << config.error().description;
  EXPECT_FALSE(config->windows[0].title.has_value());
  EXPECT_EQ(config->windows[0].min_height, 500.25);
}

TEST(ConfigParser, ReportsTheLineAndColumnOfADuplicateKey) {
  auto config = parse_velto_config("{\n  \"windows\": [],\n  \"windows\": []\n}");
  ASSERT_FALSE(config);
  EXPECT_NE(config.error().description.find("line 3 column 3"), std::string::npos)
      << config.error().description;
}

struct RestoreCase {
  bool restore_last_url;
  const char* url_type;
  bool incognito;
  bool expected;
};

// Restoring needs all three conditions: the flag on, url_type "web" and incognito off. Failing any
// one of them disables it.
TEST(ConfigParser, RestoresLastUrlOnlyForPersistentWebWindows) {
  const RestoreCase cases[] = {
      {true, "web", false, true},
      {true, "web", true, false},
      {true, "local", false, false},
      {false, "web", false, false},
  };
  for (const auto& c : cases) {
    WindowConfig w;
    w.restore_last_url = c.restore_last_url;
    w.url_type = c.url_type;
    w.incognito = c.incognito;
    EXPECT_EQ(w.restores_last_url(), c.expected) << c.url_type << " incognito=" << c.incognito;
  }
}

}  // namespace
}  // namespace velto
