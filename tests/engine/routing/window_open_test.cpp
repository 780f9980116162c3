// The top document's replacement window.open.
#include "engine_fixture.h"

namespace velto::test {
namespace {

// Exercises the replacement window.open in the top document by calling it from script and
// classifying what it returns. open_kind turns the result into 'null', 'self' or 'popup'. Each
// test then checks the side effects: popups the engine created, shell open calls and the view's
// address. Blank and script addresses get real popups, and fragments and internal addresses move
// the app. Foreign addresses go to the system unless force_internal_navigation is set, and sign-in
// popups navigate in place.
constexpr const char* kShellOpen = "plugin:shell|open";

class WindowOpenTest : public EngineTest {
 protected:
  // /tenant/login is a sign-in address by its path; /inside is an ordinary internal page.
  void SetUp() override {
    EngineTest::SetUp();
    html("/", "<p>app</p>");
    html("/inside", "<p>inside</p>");
    html("/tenant/login", "<p>sign in</p>");
  }
  // What window.open returned: "null", "self" (the main window) or "popup".
  Json open_kind(const std::string& args) {
    // args is spliced in as JavaScript source, so callers pass quoted literals or Json dumps.
    return js("const w = window.open(" + args + "); return w === null ? 'null' : (w === window ? 'self' : 'popup');");
  }
};

TEST_F(WindowOpenTest, BlankPopupsGetARealHandle) {
  ASSERT_TRUE(load("/"));
  // Empty, whitespace-only and undefined addresses count as blank, as does about:blank with a
  // query or fragment.
  for (const std::string arg : {"'about:blank'", "'about:blank?x=1'", "'about:blank#top'", "''", "undefined", "'  '"}) {
    EXPECT_EQ(open_kind(arg), "popup") << arg;
  }
  ASSERT_EQ(popups().size(), 6u);
  // rfind from position 0 is a prefix check.
  for (const auto& p : popups()) EXPECT_EQ(p.rfind("about:blank", 0), 0u) << p;
  EXPECT_TRUE(shell_calls(kShellOpen).empty());
}

TEST_F(WindowOpenTest, FragmentMovesTheCurrentDocument) {
  ASSERT_TRUE(load("/"));
  EXPECT_EQ(open_kind("'#section-2'"), "self");
  EXPECT_EQ(js("return location.hash;"), "#section-2");
  EXPECT_TRUE(popups().empty());
}

TEST_F(WindowOpenTest, ForeignAddressGoesToTheSystemAndReturnsNull) {
  ASSERT_TRUE(load("/"));
  // null is returned because the address left the app; the shell call carries it as path.
  EXPECT_EQ(open_kind(Json(url_localhost("/x")).dump()), "null");
  ASSERT_TRUE(wait_for_shell_call(kShellOpen));
  EXPECT_EQ(shell_calls(kShellOpen)[0].args, (Json{{"path", url_localhost("/x")}}));
  EXPECT_TRUE(popups().empty());
}

TEST_F(WindowOpenTest, ForeignAddressUnderForceInternalUsesThePagesOwnOpen) {
  config()["force_internal_navigation"] = true;
  ASSERT_TRUE(load("/"));
  // With the flag set, the page's own open creates the popup for the foreign address and nothing
  // goes to the shell.
  EXPECT_EQ(open_kind(Json(url_localhost("/x")).dump() + ", 'w1'"), "popup");
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_EQ(popups()[0], url_localhost("/x"));
  EXPECT_TRUE(shell_calls(kShellOpen).empty());
}

TEST_F(WindowOpenTest, InternalAddressNavigatesTheAppWithoutNewWindow) {
  ASSERT_TRUE(load("/"));
  // Without new_window the relative address navigates the app, and open returns window itself.
  EXPECT_EQ(open_kind("'/inside?q=1'"), "self");
  ASSERT_TRUE(run_until([&] { return current_uri() == url("/inside?q=1"); }, 5s)) << current_uri();
  EXPECT_TRUE(popups().empty());
}

TEST_F(WindowOpenTest, InternalAddressOpensAnAppWindowWithNewWindow) {
  config()["new_window"] = true;
  ASSERT_TRUE(load("/"));
  // 'inside' resolves against '/' to url("/inside").
  EXPECT_EQ(open_kind("'inside'"), "popup");
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_EQ(popups()[0], url("/inside"));
}

TEST_F(WindowOpenTest, SignInPopupNavigatesInPlaceOnLinux) {
  ASSERT_TRUE(load("/"));
  // By window name, on an address that is not a sign-in address itself.
  EXPECT_EQ(open_kind(Json(url_localhost("/inside")).dump() + ", 'oauth'"), "self");
  ASSERT_TRUE(run_until([&] { return current_uri() == url_localhost("/inside") && !webkit_web_view_is_loading(view()); }, 5s))
      << current_uri();
  // By address, relative to the current page, query and fragment of the page dropped.
  ASSERT_TRUE(load("/?from=1#frag"));
  // 'tenant/login' resolved against '/?from=1#frag' gives '/tenant/login', and that path alone
  // makes it a sign-in address.
  EXPECT_EQ(open_kind("'tenant/login'"), "self");
  ASSERT_TRUE(run_until([&] { return current_uri() == url("/tenant/login"); }, 5s)) << current_uri();
  EXPECT_TRUE(popups().empty());
  EXPECT_TRUE(shell_calls(kShellOpen).empty());
}

TEST_F(WindowOpenTest, ScriptAddressesAndUnparsableAddressesFallBackToThePagesOpen) {
  ASSERT_TRUE(load("/"));
  // A javascript: address is passed to the engine's own open, which yields a popup.
  EXPECT_EQ(open_kind("'javascript:void(0)'"), "popup");
  // The engine's own open throws for an address it cannot parse; so must we.
  auto thrown = try_js("try { window.open('http://[::1'); return 'returned'; } catch (e) { return e.name; }");
  ASSERT_TRUE(thrown.has_value()) << thrown.error();
  EXPECT_EQ(*thrown, "SyntaxError");
  // Only the javascript: popup exists; the throwing call created none.
  EXPECT_EQ(popups().size(), 1u);
  EXPECT_TRUE(shell_calls(kShellOpen).empty());
}

}  // namespace
}  // namespace velto::test
