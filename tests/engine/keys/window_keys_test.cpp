// F11, the drag strip and the input-method Enter guard.
#include "engine_fixture.h"

namespace velto::test {
namespace {

class WindowKeysTest : public EngineTest {};

TEST_F(WindowKeysTest, F11TogglesTheNativeWindowFullscreen) {
  html("/", "<p>page</p><script>window.pageSawF11 = false;"
            " document.addEventListener('keydown', e => { if (e.key === 'F11') pageSawF11 = true; });</script>");
  ASSERT_TRUE(load("/"));
  press_key(GDK_KEY_F11);
  ASSERT_TRUE(run_until([&] { return is_fullscreen(); }, 5s));
  press_key(GDK_KEY_F11);
  ASSERT_TRUE(run_until([&] { return !is_fullscreen(); }, 5s));
  EXPECT_EQ(js("return pageSawF11;"), false);
}

TEST_F(WindowKeysTest, RefusedToggleIsLoggedAsWarning) {
  answer(kSetFullscreenCmd, ShellAnswer::reject("Command plugin:window|set_fullscreen not allowed by ACL"));
  html("/", "<p>page</p>");
  ASSERT_TRUE(load("/"));
  press_key(GDK_KEY_F11);
  ASSERT_TRUE(wait_for("(window.__veltoTestConsole || []).some(l => l.level === 'warn' &&"
                       " l.text.startsWith('[Velto] Failed to toggle native fullscreen:'))"));
  EXPECT_FALSE(is_fullscreen());
}

TEST_F(WindowKeysTest, DragStripMovesTheWindowAndDoubleClickTogglesFullscreen) {
  config()["hide_window_decorations"] = true;
  html("/", "<body style='margin:0'><p style='margin-top:60px'>page</p></body>");
  ASSERT_TRUE(load("/"));
  ASSERT_EQ(js("const s = document.getElementById('velto-top-dom'); const r = s.getBoundingClientRect();"
               " return [r.top, r.height, getComputedStyle(s).position];"),
            (Json{0, 20, "fixed"}));
  js("window.downs = []; document.getElementById('velto-top-dom').addEventListener('mousedown',"
     " e => downs.push(e.detail + '/' + e.buttons));");
  click_at(300, 8);
  ASSERT_TRUE(wait_for_shell_call(kStartDraggingCmd));
  pump(600ms);  // well past the double-click time
  clear_shell_calls();
  click_at(300, 8, 2);
  ASSERT_TRUE(run_until([&] { return is_fullscreen(); }, 5s)) << js("return downs;").dump();
  // The second press of the double click does not start another move.
  EXPECT_EQ(shell_calls(kStartDraggingCmd).size(), 1u) << js("return downs;").dump();
}

TEST_F(WindowKeysTest, NoDragStripWithOrdinaryDecorations) {
  html("/", "<p>page</p>");
  ASSERT_TRUE(load("/"));
  EXPECT_EQ(js("return document.getElementById('velto-top-dom');"), nullptr);
}

TEST_F(WindowKeysTest, InputMethodStillCommitsAndAPlainEnterReachesThePage) {
  // The toolkit's own input method, whatever the session would pick.
  g_setenv("GTK_IM_MODULE", "gtk-im-context-simple", TRUE);
  html("/", "<input id=i><script>window.enters = [];"
            " document.getElementById('i').addEventListener('keydown', e => { if (e.key === 'Enter' || e.key === 'Process')"
            " enters.push(e.key + ':' + e.keyCode); });</script>");
  ASSERT_TRUE(load("/"));
  js("document.getElementById('i').focus();");
  // Compose "é" with the toolkit's own input method (control-shift-u, code, Enter).
  press_key(GDK_KEY_U, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK));
  press_key(GDK_KEY_e);
  press_key(GDK_KEY_9);
  press_key(GDK_KEY_Return);
  ASSERT_TRUE(wait_for("document.getElementById('i').value === '\\u00e9'"))
      << js("return [document.getElementById('i').value, enters];").dump();
  // An ordinary Enter afterwards still reaches the page.
  press_key(GDK_KEY_Return);
  ASSERT_TRUE(wait_for("enters.includes('Enter:13')")) << js("return enters;");
  EXPECT_EQ(js("return enters;"), (Json{"Enter:13"}));
}

TEST_F(WindowKeysTest, EnterMarkedAsConsumedByTheInputMethodStopsBeforeThePage) {
  // Input methods that end the composition before the confirming Enter send
  // it as "Enter" with key code 229 (or as "Process"); the toolkit's own
  // input method cannot produce that, so the engine gets such events dispatched.
  html("/", "<input id=i><script>window.seen = [];"
            " document.getElementById('i').addEventListener('keydown', e => seen.push(e.key + ':' + e.keyCode));</script>");
  ASSERT_TRUE(load("/"));
  EXPECT_EQ(js("const i = document.getElementById('i');"
               " const send = init => { const e = new KeyboardEvent('keydown', Object.assign({bubbles: true, cancelable: true}, init));"
               "   i.dispatchEvent(e); return e.defaultPrevented; };"
               " const prevented = [send({key: 'Enter', keyCode: 229}), send({key: 'Process', keyCode: 229}),"
               "   send({key: 'Enter', keyCode: 13})];"
               " i.addEventListener('keydown', e => e.preventDefault());"
               " return {seen, prevented};"),
            (Json{{"seen", {"Enter:13"}}, {"prevented", {false, false, false}}}));
}

}  // namespace
}  // namespace velto::test
