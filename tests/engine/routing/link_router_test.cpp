// The link click router and the protocol-link listener, driven by real clicks.
#include "engine_fixture.h"

namespace velto::test {
namespace {

// Drives real clicks on a single large link and checks where each click ends. A click can be left
// to the page, handed to the system opener through the shell plugin command, or turned into
// navigation of the app view. The page's bubbling document handler records whether the click was
// already cancelled and what the link's target was, then cancels the click itself, so only the
// router can cause navigation or an external open. Outcomes are read from recorded shell calls,
// the view's current address and the engine's popups. Each table row resets shell calls and config
// before building its page.
constexpr const char* kShellOpen = "plugin:shell|open";

class LinkRouterTest : public EngineTest {
 protected:
  // Only the link destinations are registered here; the page holding the link is built per test by
  // page_with_link, after any config change.
  void SetUp() override {
    EngineTest::SetUp();
    html("/dest", "<p>destination</p>");
    html("/oauth/authorize", "<p>sign-in</p>");
  }

  // A page with one big link; a bubbling page handler records what it saw
  // and cancels the click, so a click left to the page never navigates.
  void page_with_link(const std::string& href, const std::string& target, const std::string& extra = "") {
    // No attribute is written for an empty target, so those rows exercise a link with no target at
    // all.
    std::string target_attr = target.empty() ? "" : " target='" + target + "'";
    // The handler runs in the bubbling phase, after the router's listener, so the recorded target
    // shows any rewrite the router made. seen stays null if the router stopped the event before it
    // reached the document.
    html("/", "<a id=l href='" + href + "'" + target_attr +
                  " style='display:block;width:400px;height:80px'>link</a>" + extra +
                  "<script>window.seen = null; document.addEventListener('click', e => {"
                  " seen = {prevented: e.defaultPrevented, target: e.target.closest('a').target};"
                  " e.preventDefault(); });</script>");
    // An ASSERT inside this void helper returns only from the helper; the calling test carries on
    // regardless.
    ASSERT_TRUE(load("/"));
  }

  // The link's block size, 400 by 80 pixels, gives the real pointer click a large area to land on.
  void click_link() { ASSERT_TRUE(click_element("document.getElementById('l')")); }

  std::vector<std::string> opened() {
    std::vector<std::string> out;
    // Collects the path argument of each recorded open call in order, or an empty string for a
    // call without one.
    for (const auto& c : shell_calls(kShellOpen)) out.push_back(c.args.value("path", ""));
    return out;
  }
};

// The three places a click can end up; each RouteCase expects exactly one of them.
enum class Outcome { LeftToPage, OpenedExternally, NavigatedInPlace };

// One row of the routing table; page_sees and target_after are read only for the outcome named
// beside them.
struct RouteCase {
  const char* name;
  std::string href;  // "@internal", "@foreign", "@signin" or literal
  std::string target;
  Json config;
  Outcome outcome;
  bool page_sees = false;         // for OpenedExternally: the page's handler still ran
  std::string target_after = "";  // for LeftToPage: the link's target afterwards
};

TEST_F(LinkRouterTest, RoutesEachTargetKind) {
  // Internal _blank links are rewritten to _self unless new_window is set. Foreign links with no
  // target or _self go to the system, while foreign _top links are left to the page.
  // force_internal_navigation keeps foreign _blank and _new links in the app. A sign-in link
  // navigates in place whatever its target.
  const std::vector<RouteCase> cases = {
      {"internal _blank keeps the page's handler, target becomes _self", "@internal", "_blank", {}, Outcome::LeftToPage, true, "_self"},
      {"internal _blank with new_window is untouched", "@internal", "_blank", {{"new_window", true}}, Outcome::LeftToPage, true, "_blank"},
      {"foreign _blank opens externally", "@foreign", "_blank", {}, Outcome::OpenedExternally},
      {"foreign _blank with force_internal navigates in place", "@foreign", "_blank", {{"force_internal_navigation", true}}, Outcome::NavigatedInPlace},
      {"internal _new opens externally, page still sees it", "@internal", "_new", {}, Outcome::OpenedExternally, true},
      {"_new with force_internal navigates in place", "@foreign", "_new", {{"force_internal_navigation", true}}, Outcome::NavigatedInPlace},
      {"internal without target is ordinary navigation", "@internal", "", {}, Outcome::LeftToPage, true, ""},
      {"internal _self is ordinary navigation", "@internal", "_self", {}, Outcome::LeftToPage, true, "_self"},
      {"foreign without target opens externally", "@foreign", "", {}, Outcome::OpenedExternally},
      {"foreign _self opens externally", "@foreign", "_self", {}, Outcome::OpenedExternally},
      {"foreign without target under force_internal is left alone", "@foreign", "", {{"force_internal_navigation", true}}, Outcome::LeftToPage, true, ""},
      {"foreign _top is the page's business", "@foreign", "_top", {}, Outcome::LeftToPage, true, "_top"},
      {"sign-in link navigates in place whatever its target", "@signin", "_blank", {}, Outcome::NavigatedInPlace},
      {"sign-in link with new_window still navigates in place on Linux", "@signin", "_new", {{"new_window", true}}, Outcome::NavigatedInPlace},
      {"javascript: link is left alone", "javascript:void(0)", "_blank", {}, Outcome::LeftToPage, true, "_blank"},
      {"fragment link is left alone", "#part", "", {}, Outcome::LeftToPage, true, ""},
      {"internal_url_regex makes a foreign host internal", "@foreign", "", {{"internal_url_regex", "localhost"}}, Outcome::LeftToPage, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clear_shell_calls();
    // Each row starts from the default config for the page's own address and then applies its
    // overrides, so keys from one row cannot carry into the next.
    config() = default_window_config(url("/"));
    for (auto& [k, v] : c.config.items()) config()[k] = v;
    // url_localhost serves the same test server under another host name, so it is foreign by
    // default. The internal_url_regex row makes it internal with the pattern 'localhost'.
    std::string href = c.href == "@internal"  ? url("/dest")
                       : c.href == "@foreign" ? url_localhost("/dest")
                       : c.href == "@signin"  ? url_localhost("/oauth/authorize")
                                              : c.href;
    page_with_link(href, c.target);
    click_link();
    switch (c.outcome) {
      case Outcome::LeftToPage:
        // An uncancelled click at the page means the router did not claim it; target_after shows
        // whether the router rewrote the target.
        ASSERT_TRUE(wait_for("window.seen")) << "page handler never ran";
        EXPECT_EQ(js("return seen.prevented;"), false);
        EXPECT_EQ(js("return seen.target;"), c.target_after);
        EXPECT_TRUE(opened().empty());
        break;
      case Outcome::OpenedExternally:
        ASSERT_TRUE(wait_for_shell_call(kShellOpen));
        // Exactly one open is expected, carrying the link's address unchanged.
        EXPECT_EQ(opened(), std::vector<std::string>{href});
        if (c.page_sees) {
          // The page's handler still runs here, but the router has already cancelled the click.
          EXPECT_EQ(js("return seen && seen.prevented;"), true);
        } else {
          EXPECT_EQ(js("return window.seen;"), nullptr);
        }
        // An external open must leave the app view on its page.
        EXPECT_EQ(current_uri(), url("/"));
        break;
      case Outcome::NavigatedInPlace:
        // Waiting for loading to finish as well keeps the next row from starting while this
        // navigation is still in flight.
        ASSERT_TRUE(run_until([&] { return current_uri() == href && !webkit_web_view_is_loading(view()); }, 5s))
            << current_uri();
        EXPECT_TRUE(opened().empty());
        break;
    }
  }
}

TEST_F(LinkRouterTest, AppleSignInWithNewWindowTriesARealPopup) {
  // Set before page_with_link, because that helper loads the page.
  config()["new_window"] = true;
  page_with_link("https://appleid.apple.com/auth/authorize?client_id=x", "_blank");
  click_link();
  // Unlike the sign-in rows in the table, this address under new_window is expected to produce an
  // actual popup, while the main view stays on its page.
  ASSERT_TRUE(run_until([&] { return !popups().empty(); }, 5s));
  EXPECT_EQ(popups()[0], "https://appleid.apple.com/auth/authorize?client_id=x");
  EXPECT_EQ(current_uri(), url("/"));
  EXPECT_TRUE(console_has("log", "[Velto] Handling OAuth navigation in-app: https://appleid.apple.com/"));
}

TEST_F(LinkRouterTest, MailtoOpensExternallyUnlessThePageCancelsIt) {
  // The fixture's handler cancels every click, and a cancelled mailto click must not reach the
  // opener.
  page_with_link("mailto:team@example.com?subject=hi", "");
  // The page's own handler above cancels every click: nothing may open.
  click_link();
  ASSERT_TRUE(wait_for("window.seen"));
  // Gives any late shell call time to arrive before asserting that none did.
  pump(200ms);
  EXPECT_TRUE(opened().empty());

  // Second page: its handler records the click without cancelling it.
  html("/", "<a id=l href='mailto:team@example.com?subject=hi' style='display:block;width:400px;height:80px'>m</a>"
            "<script>document.addEventListener('click', e => { window.clicked = true; });</script>");
  ASSERT_TRUE(load("/"));
  // A real click on a mailto: link would leave the page; the listener stops it.
  click_link();
  ASSERT_TRUE(wait_for_shell_call(kShellOpen));
  EXPECT_EQ(opened(), std::vector<std::string>{"mailto:team@example.com?subject=hi"});
  // The page's handler still ran, so handing the mailto address to the opener did not stop the
  // event from reaching the document.
  EXPECT_EQ(js("return window.clicked === true;"), true);
}

TEST_F(LinkRouterTest, ExternalOpenerRefusesSpecialAndLocalSchemesAndLogsRejections) {
  // The open command is made to fail with an ACL-style error, so the opener's error-logging path
  // runs.
  answer(kShellOpen, ShellAnswer::reject("Command plugin:shell|open not allowed by ACL"));
  page_with_link(url_localhost("/dest"), "_blank");
  click_link();
  ASSERT_TRUE(wait_for_shell_call(kShellOpen));
  // The captured console array may not exist yet, hence the fallback to an empty array.
  ASSERT_TRUE(wait_for("(window.__veltoTestConsole || []).some(l => l.level === 'error' &&"
                       " l.text.startsWith('Failed to open URL with shell:'))"));

  // Only web, mail and phone addresses ever reach the system.
  clear_shell_calls();
  // A local file address must be refused with a warning before any shell call is made.
  page_with_link("file:///etc/passwd", "");
  click_link();
  ASSERT_TRUE(wait_for("(window.__veltoTestConsole || []).some(l => l.level === 'warn' &&"
                       " l.text.startsWith('Cannot open special URL with shell: file:///etc/passwd'))"));
  EXPECT_TRUE(opened().empty());
}

TEST_F(LinkRouterTest, WithoutThePageBridgeNothingIsRouted) {
  // With the shell bridge off, the click reaches the page uncancelled and nothing is routed.
  use_shell(false);
  page_with_link(url_localhost("/dest"), "_blank");
  click_link();
  ASSERT_TRUE(wait_for("window.seen"));
  EXPECT_EQ(js("return seen.prevented;"), false);
  // The top document keeps the engine's own window.open: the subframe
  // forwarding is not installed there.
  EXPECT_EQ(js("const w = window.open(" + Json(url_localhost("/dest")).dump() + "); return w !== null && w !== window;"), true);
  // Gives late calls time to show up; the check below counts every shell command, not only open.
  pump(200ms);
  EXPECT_TRUE(shell_calls().empty());
}

}  // namespace
}  // namespace velto::test
