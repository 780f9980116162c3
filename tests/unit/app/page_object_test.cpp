/*
 * Checks the JSON that describes one window to page script. page_object_text puts an assignment to
 * window.veltoConfig in front of it, and window_config_json yields the object alone. The first
 * test parses a fixture and compares the whole text, which pins key order, defaults and number
 * format. The second builds a WindowConfig by hand to test string escaping and numbers that are
 * not integers.
 */
#include <gtest/gtest.h>

#include "app/config/config_parser.h"
#include "app/config/page_object.h"
#include "config_fixtures.h"

namespace velto {
namespace {

TEST(PageObject, WritesAllFieldsInOrderWithFloatsAndDefaults) {
  // The fixture document holds one window entry, and parsing must succeed before windows[0] is
  // read.
  auto config = parse_velto_config(test::document_with_window(test::kWindowEntry));
  ASSERT_TRUE(config) << config.error().description;
  // Width, height and the minimum sizes are written as floats with a decimal part (1280.0), zoom
  // as an integer, and an unset title as null.
  EXPECT_EQ(page_object_text(config->windows[0]),
            "window.veltoConfig = "
            R"({"url":"https://example.com/","hide_title_bar":false,"transparent_title_bar":false,)"
            R"("hide_window_decorations":false,"fullscreen":false,"maximize":false,)"
            R"("width":1280.0,"height":820.0,"resizable":true,"url_type":"web",)"
            R"("always_on_top":false,"dark_mode":true,"disabled_web_shortcuts":false,)"
            R"("activation_shortcut":"","hide_on_close":true,"incognito":false,)"
            R"("restore_last_url":true,"password_autosave":false,"title":null,)"
            R"("enable_wasm":false,"new_window":false,"start_to_tray":false,)"
            R"("force_internal_navigation":false,"internal_url_regex":"","enable_find":false,)"
            R"("zoom":100,"min_width":0.0,"min_height":0.0,"ignore_certificate_errors":false})");
}

TEST(PageObject, EscapesStringsAndKeepsFractions) {
  WindowConfig w;
  w.url = "https://example.com/?q=\"a\\b\"";
  // The title mixes a tab, a newline, the control byte 0x01, U+2028 in UTF-8 and a non-ASCII
  // letter.
  w.title = std::string("Tab\tline\nend \x01 \xE2\x80\xA8 é");
  w.width = 1280.5;
  w.height = 1e21;
  w.internal_url_regex = "^https://(a|b)\\.example\\.com/";
  const std::string json = window_config_json(w);
  EXPECT_NE(json.find(R"("url":"https://example.com/?q=\"a\\b\"")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("title":"Tab\tline\nend \u0001 \u2028 é")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("width":1280.5,)"), std::string::npos) << json;
  // Very large values use exponent form with one decimal, so 1e21 is written 1.0e21.
  EXPECT_NE(json.find(R"("height":1.0e21,)"), std::string::npos) << json;
  // Each backslash in the regex is doubled in the JSON.
  EXPECT_NE(json.find(R"("internal_url_regex":"^https://(a|b)\\.example\\.com/")"),
            std::string::npos)
      << json;
}

}  // namespace
}  // namespace velto
