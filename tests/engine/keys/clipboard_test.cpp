// Clipboard keys, the paste fallback and paste as plain text, with real keys
// and the real system clipboard.
#include "engine_fixture.h"
#include "shell/window/user_paste.h"

namespace velto::test {
namespace {

// The page offers a filled input, an empty input, a textarea, a read-only input, an editable div
// and plain text. It counts paste events and logs each keydown with whether it was prevented.
class ClipboardTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    html("/", "<input id=a value='alpha beta'><input id=b><textarea id=t></textarea>"
              "<input id=ro value='read only' readonly><div id=ce contenteditable>edit</div>"
              "<p id=plain>plain text here</p><script>"
              "window.pastes = 0; document.addEventListener('paste', () => pastes++);"
              "window.keydowns = []; document.addEventListener('keydown', e => keydowns.push({key: e.key, prevented: e.defaultPrevented}));"
              "</script>");
    ASSERT_TRUE(load("/"));
  }
  // The id is spliced straight into the script, so these helpers are only used with the fixed ids
  // of the page.
  void focus(const std::string& id) { js("document.getElementById('" + id + "').focus();"); }
  Json value(const std::string& id) { return js("return document.getElementById('" + id + "').value;"); }
};

// Selection 0..5 is "alpha" and Ctrl+C copies it. Selection 6..10 is "beta" and Ctrl+X moves it,
// leaving "alpha ".
TEST_F(ClipboardTest, CopyAndCutInAField) {
  // A known old value lets the wait tell that the copy actually replaced the clipboard.
  set_clipboard_text("old");
  focus("a");
  js("document.getElementById('a').setSelectionRange(0, 5);");
  press_key(GDK_KEY_c, GDK_CONTROL_MASK);
  ASSERT_TRUE(run_until([&] { return clipboard_text() == "alpha"; }, 3s)) << clipboard_text();
  js("document.getElementById('a').setSelectionRange(6, 10);");
  press_key(GDK_KEY_x, GDK_CONTROL_MASK);
  ASSERT_TRUE(run_until([&] { return clipboard_text() == "beta"; }, 3s)) << clipboard_text();
  EXPECT_EQ(value("a"), "alpha ");
}

TEST_F(ClipboardTest, CopyOfSelectedPageTextAndNothingSelected) {
  set_clipboard_text("old");
  // Nothing selected outside a field: the key is left to the page.
  js("document.activeElement.blur(); getSelection().removeAllRanges();");
  press_key(GDK_KEY_c, GDK_CONTROL_MASK);
  // Not prevented means the shell left Ctrl+C to the page because there was nothing to copy.
  ASSERT_TRUE(wait_for("keydowns.some(k => k.key === 'c' && !k.prevented)"));
  // Selected page text is copied.
  js("const r = document.createRange(); r.selectNodeContents(document.getElementById('plain'));"
     " getSelection().removeAllRanges(); getSelection().addRange(r);");
  press_key(GDK_KEY_c, GDK_CONTROL_MASK);
  ASSERT_TRUE(run_until([&] { return clipboard_text() == "plain text here"; }, 3s)) << clipboard_text();
}

TEST_F(ClipboardTest, SelectAllInReadOnlyFieldAndContentEditable) {
  focus("ro");
  press_key(GDK_KEY_a, GDK_CONTROL_MASK);
  // "read only" has 9 characters, so select-all must span 0..9 even though the field cannot be
  // edited.
  ASSERT_TRUE(wait_for("document.getElementById('ro').selectionStart === 0 && document.getElementById('ro').selectionEnd === 9"));
  focus("ce");
  press_key(GDK_KEY_a, GDK_CONTROL_MASK);
  ASSERT_TRUE(wait_for("String(getSelection()) === 'edit'"));
}

// The native paste inserts the text once. The paste count of 1 after a further 300ms shows that
// the release fallback did not paste a second time.
TEST_F(ClipboardTest, NativePastePastesOnce) {
  set_clipboard_text("hello");
  focus("b");
  press_key(GDK_KEY_v, GDK_CONTROL_MASK);
  ASSERT_TRUE(wait_for("document.getElementById('b').value === 'hello'"));
  pump(300ms);
  EXPECT_EQ(value("b"), "hello");
  EXPECT_EQ(js("return pastes;"), 1);
}

// The textarea prevents the native paste, so no paste event fires. The text must come from the
// fallback on key release.
TEST_F(ClipboardTest, ReleasePastesWhenTheNativePasteNeverCame) {
  set_clipboard_text("fallback");
  // The field swallows the native paste, as some editors' key handlers do.
  js("document.getElementById('t').addEventListener('keydown', e => { if (e.ctrlKey && e.key === 'v') e.preventDefault(); });");
  focus("t");
  press_key(GDK_KEY_v, GDK_CONTROL_MASK);
  ASSERT_TRUE(wait_for("document.getElementById('t').value === 'fallback'"));
  EXPECT_EQ(js("return pastes;"), 0);
}

// Focus moves between the press and the release, so the fallback must paste into neither field.
TEST_F(ClipboardTest, ReleaseAfterFocusMovedPastesNothing) {
  set_clipboard_text("stray");
  js("document.addEventListener('keydown', e => { if (e.ctrlKey && e.key === 'v') e.preventDefault(); });");
  focus("b");
  key_down(GDK_KEY_v, GDK_CONTROL_MASK);
  ASSERT_TRUE(wait_for("keydowns.some(k => k.key === 'v')"));
  focus("t");
  key_up(GDK_KEY_v, GDK_CONTROL_MASK);
  pump(400ms);
  EXPECT_EQ(value("b"), "");
  EXPECT_EQ(value("t"), "");
}

TEST_F(ClipboardTest, ReleaseLongAfterThePressPastesNothing) {
  set_clipboard_text("stale");
  js("document.addEventListener('keydown', e => { if (e.ctrlKey && e.key === 'v') e.preventDefault(); });");
  focus("b");
  key_down(GDK_KEY_v, GDK_CONTROL_MASK);
  ASSERT_TRUE(wait_for("keydowns.some(k => k.key === 'v')"));
  pump(5200ms);  // the armed paste expires after five seconds
  key_up(GDK_KEY_v, GDK_CONTROL_MASK);
  pump(400ms);
  EXPECT_EQ(value("b"), "");
}

// Scripts cannot read the clipboard or run a paste command on their own. One Ctrl+V allows exactly
// one readText, and the next one is refused again.
TEST_F(ClipboardTest, ScriptsReadNothingWithoutTheUsersPaste) {
  set_clipboard_text("secret");
  focus("b");
  EXPECT_EQ(js("return navigator.clipboard.readText().then(t => 'read ' + t, e => 'refused ' + e.name);"),
            "refused NotAllowedError");
  js("document.execCommand('paste');");
  pump(300ms);
  EXPECT_EQ(value("b"), "");
  // A paste key lets one read through, and only one.
  press_key(GDK_KEY_v, GDK_CONTROL_MASK);
  ASSERT_TRUE(wait_for("document.getElementById('b').value === 'secret'"));
  EXPECT_EQ(js("return navigator.clipboard.readText().then(t => 'read ' + t, e => 'refused ' + e.name);"),
            "read secret");
  EXPECT_EQ(js("return navigator.clipboard.readText().then(t => 'read ' + t, e => 'refused ' + e.name);"),
            "refused NotAllowedError");
}

// Paste as plain text inserts the clipboard's plain text without the <b> from its HTML. After the
// one-time allowance has cleared, a normal paste keeps the formatting.
TEST_F(ClipboardTest, PasteAsPlainTextDropsFormatting) {
  set_clipboard_html("<b id=bold>rich</b>", "rich");
  focus("ce");
  // Puts the caret at the end of the editable div, so the paste appends to it: "edit" plus "rich"
  // gives "editrich".
  js("getSelection().selectAllChildren(document.getElementById('ce')); getSelection().collapseToEnd();");
  // What the native paste-as-plain-text command does: the user asked for
  // this paste, so the page may read the clipboard once.
  shell::allow_user_paste(view());
  js("triggerPasteAsPlainText();");
  ASSERT_TRUE(wait_for("document.getElementById('ce').textContent === 'editrich'"))
      << js("return document.getElementById('ce').innerHTML;");
  EXPECT_EQ(js("return document.getElementById('ce').querySelector('b') === null;"), true);
  // After the flag has cleared, an ordinary paste keeps the formatting.
  pump(150ms);
  press_key(GDK_KEY_v, GDK_CONTROL_MASK);
  ASSERT_TRUE(wait_for("document.getElementById('ce').querySelector('b') !== null"))
      << js("return document.getElementById('ce').innerHTML;");
}

}  // namespace
}  // namespace velto::test
