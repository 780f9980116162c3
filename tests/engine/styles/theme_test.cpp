// The page's own explicit theme reaches the native window.
#include "engine_fixture.h"

namespace velto::test {
namespace {

// Checks that the engine tells the native shell about a page's explicit light or dark theme
// through the update_theme_mode command. Each test serves markup through the EngineTest fixture,
// changes the page with js(), advances time with pump(), and reads back the recorded calls through
// modes(). The tests cover a theme present at load, switching to dark and back, a burst of
// changes, and a refused command.
constexpr const char* kTheme = "update_theme_mode";

class ThemeTest : public EngineTest {
 protected:
  // Returns the mode argument of each recorded update_theme_mode call, oldest first. A call
  // without that argument yields an empty string, so a comparison with it fails visibly.
  std::vector<std::string> modes() {
    std::vector<std::string> out;
    for (const auto& c : shell_calls(kTheme)) out.push_back(c.args.value("mode", ""));
    return out;
  }
};

TEST_F(ThemeTest, ExplicitThemeAtLoadIsReported) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<html class=dark><body>x</body></html>", "dark"},
      {"<html><body data-theme=light>x</body></html>", "light"},
      {"<html style='color-scheme: dark'><body>x</body></html>", "dark"},
      {"<html class=light><body class=dark>x</body></html>", "dark"},  // dark wins
  };
  for (const auto& [markup, mode] : cases) {
    // Without this, the report from the previous case would still be first in modes(), and front()
    // would read the wrong value.
    clear_shell_calls();
    html("/", markup);
    ASSERT_TRUE(load("/"));
    ASSERT_TRUE(wait_for_shell_call(kTheme)) << markup;
    EXPECT_EQ(modes().front(), mode) << markup;
  }
}

TEST_F(ThemeTest, SwitchingToDarkIsReportedAndDroppingItSendsNothing) {
  html("/", "<html><body>x</body></html>");
  ASSERT_TRUE(load("/"));
  pump(600ms);  // past the settle check
  // A page with no explicit theme sends no report, even once it has settled.
  EXPECT_TRUE(modes().empty());
  js("document.documentElement.classList.add('dark');");
  ASSERT_TRUE(wait_for_shell_call(kTheme));
  EXPECT_EQ(modes(), std::vector<std::string>{"dark"});
  js("document.documentElement.classList.remove('dark');");
  // Removing the class returns the page to no explicit theme, which sends nothing, so the list
  // keeps its single dark entry.
  pump(500ms);
  EXPECT_EQ(modes(), std::vector<std::string>{"dark"});
}

TEST_F(ThemeTest, BurstOfChangesIsReportedOnce) {
  html("/", "<html><body>x</body></html>");
  ASSERT_TRUE(load("/"));
  pump(600ms);
  // Twenty alternating writes end on light, and one more light write follows them. Only a single
  // report is expected, and it must carry the final value.
  js("const r = document.documentElement; for (let i = 0; i < 20; i++) r.setAttribute('data-theme', i % 2 ? 'light' : 'dark');"
     " r.setAttribute('data-theme', 'light');");
  ASSERT_TRUE(wait_for_shell_call(kTheme));
  pump(400ms);
  EXPECT_EQ(modes(), std::vector<std::string>{"light"});
}

TEST_F(ThemeTest, RefusedReportIsQuiet) {
  answer(kTheme, ShellAnswer::reject("Command update_theme_mode not allowed by ACL"));
  html("/", "<html class=dark><body>x</body></html>");
  ASSERT_TRUE(load("/"));
  ASSERT_TRUE(wait_for_shell_call(kTheme, 2));  // at ready and once more after it settles
  // The rejected command must not show up as any console line at level error.
  for (const auto& line : console_lines()) EXPECT_NE(line.value("level", ""), "error") << line.dump();
}

}  // namespace
}  // namespace velto::test
