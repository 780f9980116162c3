// Zoom: arithmetic, the native command, and the memory per site.
#include "engine_fixture.h"

namespace velto::test {
namespace {

class ZoomTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    html("/", "<p>zoom</p>");
  }
  // The zoom is kept per origin in localStorage under htmlZoom as a string such as "110%". A null
  // result means nothing is stored for this origin.
  Json stored() { return js("return localStorage.getItem('htmlZoom');"); }
  // Returns the arguments of the latest set_zoom call, or a null Json when none was made, so
  // comparisons fail cleanly instead of reading an empty vector.
  Json last_zoom_sent() {
    auto calls = shell_calls("set_zoom");
    return calls.empty() ? Json() : calls.back().args;
  }
};

// Keys step by 10 between 30% and 200%. For example, 195 + 10 = 205 is held at 200, and 35 - 10 =
// 25 is raised to 30. An unparsable stored value counts as 100, so Control-= gives 110. Control-0
// resets to 100.
TEST_F(ZoomTest, KeysStepByTenWithinLimits) {
  ASSERT_TRUE(load("/"));
  struct Case {
    const char* start;
    guint keyval;
    GdkModifierType mods;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"100%", GDK_KEY_equal, GDK_CONTROL_MASK, "110%"},
      {"195%", GDK_KEY_equal, GDK_CONTROL_MASK, "200%"},
      {"200%", GDK_KEY_equal, GDK_CONTROL_MASK, "200%"},
      {"100%", GDK_KEY_plus, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK), "110%"},
      {"100%", GDK_KEY_minus, GDK_CONTROL_MASK, "90%"},
      {"35%", GDK_KEY_minus, GDK_CONTROL_MASK, "30%"},
      {"30%", GDK_KEY_minus, GDK_CONTROL_MASK, "30%"},
      {"garbage", GDK_KEY_equal, GDK_CONTROL_MASK, "110%"},
      {"150%", GDK_KEY_0, GDK_CONTROL_MASK, "100%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " -> " + c.expected);
    // dump() turns the start string into a quoted JavaScript literal.
    js("localStorage.setItem('htmlZoom', " + Json(c.start).dump() + ");");
    // Each case waits for exactly one more set_zoom call than existed before its key press.
    size_t before = shell_calls("set_zoom").size();
    press_key(c.keyval, c.mods);
    ASSERT_TRUE(wait_for_shell_call("set_zoom", before + 1));
    EXPECT_EQ(stored(), c.expected);
    // std::stoi reads the leading digits, so "110%" becomes the integer 110 that is expected in
    // the percent field.
    EXPECT_EQ(last_zoom_sent(), (Json{{"percent", std::stoi(c.expected)}}));
  }
}

// setZoom takes a number or a string, drops spaces and the percent sign, and stores the value with
// "%". It keeps values outside the key limits (250, 12.5). Non-numeric or infinite input stores
// 100%.
TEST_F(ZoomTest, SetZoomNormalisesButDoesNotLimit) {
  ASSERT_TRUE(load("/"));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"250", "250%"}, {"'125%'", "125%"}, {"' 80 %'", "80%"}, {"'no number'", "100%"}, {"Infinity", "100%"}, {"'12.5%'", "12.5%"}};
  for (const auto& [arg, expected] : cases) {
    js("setZoom(" + arg + ");");
    EXPECT_EQ(stored(), expected) << arg;
  }
}

TEST_F(ZoomTest, RefusedZoomIsStoredAnyway) {
  answer("set_zoom", ShellAnswer::reject("Command set_zoom not allowed by ACL"));
  ASSERT_TRUE(load("/"));
  press_key(GDK_KEY_equal, GDK_CONTROL_MASK);
  ASSERT_TRUE(wait_for_shell_call("set_zoom", 2));  // default zoom of the load, then the key
  // Even though the shell refused, the stepped value is written to storage.
  EXPECT_EQ(stored(), "110%");
}

TEST_F(ZoomTest, EachSiteRemembersItsZoom) {
  config()["zoom"] = 150;
  ASSERT_TRUE(load("/"));
  // No stored value: the configured zoom applies and is remembered.
  ASSERT_TRUE(wait_for_shell_call("set_zoom"));
  EXPECT_EQ(last_zoom_sent(), (Json{{"percent", 150}}));
  // Applying the configured default also writes it into this origin's storage.
  EXPECT_EQ(stored(), "150%");
  js("setZoom('120%');");

  // Another origin keeps its own value.
  ASSERT_TRUE(load(url_b("/")));
  // url_b is another origin with nothing stored, so the configured 150 is sent. zoomOut then steps
  // that origin's value from 150 to 140.
  EXPECT_EQ(last_zoom_sent(), (Json{{"percent", 150}}));
  js("zoomOut();");
  EXPECT_EQ(stored(), "140%");

  // Back on the first site its stored 120% wins over the configured 150.
  clear_shell_calls();
  ASSERT_TRUE(load("/"));
  ASSERT_TRUE(wait_for_shell_call("set_zoom"));
  EXPECT_EQ(last_zoom_sent(), (Json{{"percent", 120}}));
}

TEST_F(ZoomTest, SiteWithoutStoredZoomResetsTheWebviewZoom) {
  ASSERT_TRUE(load("/"));
  js("setZoom('130%');");
  clear_shell_calls();
  // The webview's zoom outlives the page; a site with nothing stored must not inherit it.
  ASSERT_TRUE(load(url_localhost("/")));
  ASSERT_TRUE(wait_for_shell_call("set_zoom"));
  EXPECT_EQ(last_zoom_sent(), (Json{{"percent", 100}}));
  // The reset to 100 is only sent to the webview, not written into the new origin's storage.
  EXPECT_EQ(stored(), nullptr);
}

}  // namespace
}  // namespace velto::test
