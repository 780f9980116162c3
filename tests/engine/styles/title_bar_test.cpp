// The title bar takes the colour of the page's top edge.
#include "engine_fixture.h"

namespace velto::test {
namespace {

// Checks that, with transparent_title_bar set, the engine samples the page's top edge and sends
// the result to the shell as set_title_bar_color with red, green and blue fields. page() fills the
// top edge with three equal blocks over an optional body background and loads it. last_color()
// reads the newest recorded call. The tests cover the majority rule, a background showing through
// from an ancestor, a fully transparent edge, repeated triggers, a refused command, and the option
// turned off.
constexpr const char* kColor = "set_title_bar_color";

class TitleBarTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // This is set before any page loads. The last test turns it off again before calling page().
    config()["transparent_title_bar"] = true;
  }
  // Three blocks across the top edge, each a third of the width.
  void page(const std::string& left, const std::string& middle, const std::string& right,
            const std::string& body_background = "transparent") {
    // Each block has flex:1 and a height of 40 px, so each block covers one third of the top edge.
    auto block = [](const std::string& colour) {
      return "<div style='flex:1;height:40px;background:" + colour + "'></div>";
    };
    html("/", "<body style='margin:0;background:" + body_background + "'><div style='display:flex'>" + block(left) +
                  block(middle) + block(right) + "</div></body>");
    ASSERT_TRUE(load("/"));
  }
  // Returns the args of the newest call. back() needs at least one recorded call, so callers wait
  // for one first.
  Json last_color() { return shell_calls(kColor).back().args; }
};

TEST_F(TitleBarTest, MajorityOfTheThreeSamplesWins) {
  struct Case {
    const char *left, *middle, *right;
    Json expected;
  };
  // In the first case, #fff and white both resolve to 255, 255, 255 and outvote the red middle. In
  // the last case, the two translucent outer samples agree, yet the opaque middle colour is
  // expected.
  const std::vector<Case> cases = {
      {"#fff", "rgb(200, 30, 30)", "white", {{"red", 255}, {"green", 255}, {"blue", 255}}},
      {"rgb(10, 20, 30)", "rgb(10, 20, 30)", "hsl(120, 100%, 25%)", {{"red", 10}, {"green", 20}, {"blue", 30}}},
      {"red", "rgb(0, 0, 255)", "lime", {{"red", 0}, {"green", 0}, {"blue", 255}}},  // no majority: the middle
      {"rgba(0, 0, 0, 0.2)", "rgb(1, 2, 3)", "rgba(0, 0, 0, 0.2)", {{"red", 1}, {"green", 2}, {"blue", 3}}},
  };
  for (const auto& c : cases) {
    // Clearing the calls keeps last_color() from returning the previous case's colour if this case
    // sends nothing new.
    clear_shell_calls();
    page(c.left, c.middle, c.right);
    ASSERT_TRUE(wait_for_shell_call(kColor)) << c.left << " " << c.middle << " " << c.right;
    EXPECT_EQ(last_color(), c.expected) << c.left << " " << c.middle << " " << c.right;
  }
}

TEST_F(TitleBarTest, AncestorBackgroundShowsThroughTransparentBlocks) {
  page("transparent", "transparent", "transparent", "rgb(40, 50, 60)");
  ASSERT_TRUE(wait_for_shell_call(kColor));
  EXPECT_EQ(last_color(), (Json{{"red", 40}, {"green", 50}, {"blue", 60}}));
}

TEST_F(TitleBarTest, TransparentTopEdgeSendsNothing) {
  page("transparent", "transparent", "transparent");
  pump(500ms);
  EXPECT_TRUE(shell_calls(kColor).empty());
}

TEST_F(TitleBarTest, OnlyChangesAreSentAndAFailureIsReportedOnce) {
  answer(kColor, ShellAnswer::reject("Command set_title_bar_color not allowed by ACL"));
  page("rgb(5, 5, 5)", "rgb(5, 5, 5)", "rgb(5, 5, 5)");
  ASSERT_TRUE(wait_for_shell_call(kColor));
  // Triggers with the same colour send nothing more.
  js("document.body.classList.add('a'); dispatchEvent(new Event('resize'));");
  pump(400ms);
  EXPECT_EQ(shell_calls(kColor).size(), 1u);
  // A new colour is sent; its refusal is not logged again.
  js("for (const d of document.querySelectorAll('div div')) d.style.background = 'rgb(6, 6, 6)';");
  // Waits for a second call, allowing up to 3 s.
  ASSERT_TRUE(wait_for_shell_call(kColor, 2, 3s));
  pump(200ms);
  int warnings = 0;
  for (const auto& line : console_lines()) {
    // rfind with position 0 succeeds only on a prefix match, so this counts the lines that start
    // with the failure text.
    if (line.value("text", "").rfind("[Velto] Failed to color the title bar:", 0) == 0) {
      EXPECT_EQ(line.value("level", ""), "warn");
      ++warnings;
    }
  }
  // Two calls were refused, but only one warning is expected.
  EXPECT_EQ(warnings, 1);
}

TEST_F(TitleBarTest, NotInstalledWithoutTransparentTitleBar) {
  config()["transparent_title_bar"] = false;
  page("#fff", "#fff", "#fff");
  pump(400ms);
  EXPECT_TRUE(shell_calls(kColor).empty());
}

}  // namespace
}  // namespace velto::test
