// Page-level navigation shortcuts, driven by real key events.
#include "engine_fixture.h"

namespace velto::test {
namespace {

// The shell command that every navigation shortcut sends. The tests count its calls to tell native
// navigation apart from keys left to the page.
constexpr const char* kNavigate = "webview_navigate";

class ShortcutsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The body is 5000px tall so Control-arrow scrolling has room to move. The script records each
    // keyup and whether it was default-prevented, so window.keyups shows which keys reached the
    // page untouched.
    html("/", "<body style='height:5000px'><p>page</p><script>"
              "window.keyups = []; document.addEventListener('keyup', e => keyups.push({key: e.key, prevented: e.defaultPrevented}));"
              "</script></body>");
  }
};

TEST_F(ShortcutsTest, ControlKeysSendNativeNavigationOnRelease) {
  ASSERT_TRUE(load("/"));
  const std::vector<std::pair<guint, std::string>> cases = {
      {GDK_KEY_r, "reload"}, {GDK_KEY_bracketleft, "back"}, {GDK_KEY_bracketright, "forward"}};
  // n counts the navigate calls expected so far. Each case waits for call number n, so an earlier
  // call cannot satisfy a later case.
  size_t n = 0;
  for (const auto& [keyval, action] : cases) {
    press_key(keyval, GDK_CONTROL_MASK);
    ASSERT_TRUE(wait_for_shell_call(kNavigate, ++n)) << action;
    EXPECT_EQ(shell_calls(kNavigate).back().args, (Json{{"action", action}}));
  }
  // Without control the keys are the page's.
  press_key(GDK_KEY_r);
  // Waiting for the page's own keyup first means the plain r has been fully handled. The count can
  // then still be compared with n, which is 3 after the loop.
  ASSERT_TRUE(wait_for("keyups.some(k => k.key === 'r' && !k.prevented)"));
  EXPECT_EQ(shell_calls(kNavigate).size(), n);
}

TEST_F(ShortcutsTest, RefusedNavigationFallsBackToThePagesOwnReload) {
  // The shell refuses navigation. The page must then reload by itself: after the new load the
  // marker set on window is gone, which proves it is a fresh document.
  answer(kNavigate, ShellAnswer::reject("Command webview_navigate not allowed by ACL"));
  ASSERT_TRUE(load("/"));
  js("window.marker = 'before';");
  press_key(GDK_KEY_r, GDK_CONTROL_MASK);
  ASSERT_TRUE(wait_for_shell_call(kNavigate));
  ASSERT_TRUE(wait_for_load());
  EXPECT_EQ(js("return window.marker === undefined;"), true);
}

TEST_F(ShortcutsTest, ControlArrowsScrollToTheEnds) {
  ASSERT_TRUE(load("/"));
  press_key(GDK_KEY_Down, GDK_CONTROL_MASK);
  // On a 5000px page, a scroll position beyond 3000 shows a jump toward the end rather than a
  // small scroll.
  ASSERT_TRUE(wait_for("window.scrollY > 3000"));
  press_key(GDK_KEY_Up, GDK_CONTROL_MASK);
  ASSERT_TRUE(wait_for("window.scrollY === 0"));
}

TEST_F(ShortcutsTest, DisabledWebShortcutsLeaveKeysToThePage) {
  config()["disabled_web_shortcuts"] = true;
  // Replaces SetUp's page for this test with a read-only input holding the 7 characters of "read
  // me". The keyup log here stores bare key names.
  html("/", "<input id=i value='read me' readonly><script>"
            "window.keyups = []; document.addEventListener('keyup', e => keyups.push(e.key));</script>");
  ASSERT_TRUE(load("/"));
  press_key(GDK_KEY_r, GDK_CONTROL_MASK);
  press_key(GDK_KEY_F11);
  press_key(GDK_KEY_equal, GDK_CONTROL_MASK);
  // '=' is the last key pressed, so its keyup marks all three as handled. The pump then leaves
  // time for any late shell call before the counts are checked.
  ASSERT_TRUE(wait_for("keyups.includes('=')"));
  pump(200ms);
  EXPECT_TRUE(shell_calls(kNavigate).empty());
  EXPECT_EQ(shell_calls("set_zoom").size(), 1u);  // only the default zoom of the load
  EXPECT_TRUE(shell_calls(kSetFullscreenCmd).empty());
  EXPECT_FALSE(is_fullscreen());
  // The clipboard keys still work.
  js("document.getElementById('i').focus();");
  press_key(GDK_KEY_a, GDK_CONTROL_MASK);
  // Control-a selects the whole value: selectionStart 0 and selectionEnd 7 cover "read me".
  ASSERT_TRUE(wait_for("(() => { const i = document.getElementById('i'); return i.selectionStart === 0 && i.selectionEnd === 7; })()"));
}

}  // namespace
}  // namespace velto::test
