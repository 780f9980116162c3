// The bundle as a whole: what every page receives, and the test harness's own
// promises (real keys and clicks reach the page, the bridge stand-in answers).
#include "app/window/script_bundle.h"
#include "engine_fixture.h"
#include "page_scripts/page_scripts.h"

namespace velto::test {
namespace {

// The fixture adds nothing to EngineTest; it only groups the tests about the bundle as a whole
// under one name.
class BundleTest : public EngineTest {};

TEST_F(BundleTest, ConfigObjectReachesTopFrameAndSubframes) {
  config()["zoom"] = 130;
  // The subframe comes from the second origin (url_b), so its reply shows the config object is
  // also present in cross-origin frames; the && guard keeps the script from throwing when the
  // config is absent.
  html("/frame", "<script>parent.postMessage({zoom: window.veltoConfig && window.veltoConfig.zoom}, '*');</script>");
  // answer starts as null, so wait_for("window.answer") only succeeds once the frame's message has
  // arrived.
  html("/", "<script>window.answer = null; addEventListener('message', e => { window.answer = e.data; });</script>"
            "<iframe src='" + url_b("/frame") + "'></iframe>");
  ASSERT_TRUE(load("/"));
  EXPECT_EQ(js("return window.veltoConfig.zoom;"), 130);
  // The message crosses frames asynchronously, so the test waits for it before reading the zoom.
  ASSERT_TRUE(wait_for("window.answer"));
  EXPECT_EQ(js("return window.answer.zoom;"), 130);
}

TEST_F(BundleTest, ShellStandInRecordsAndAnswers) {
  html("/", "<p>hi</p>");
  // The rejection is a plain string; the check below requires the page to receive it as a string,
  // not wrapped in an Error.
  answer("set_zoom", ShellAnswer::reject("Command set_zoom not allowed by ACL"));
  answer("echo", [](const Json& args) { return ShellAnswer::resolve(args); });
  ASSERT_TRUE(load("/"));
  EXPECT_EQ(js("return await __SHELL__.core.invoke('echo', {a: 1});"), (Json{{"a", 1}}));
  // Joining typeof e with its text shows both the type and the text of the rejection reason as the
  // page sees them.
  EXPECT_EQ(js("try { await __SHELL__.core.invoke('set_zoom', {percent: 5}); return 'resolved'; }"
               " catch (e) { return typeof e + ':' + e; }"),
            "string:Command set_zoom not allowed by ACL");
  ASSERT_EQ(shell_calls("echo").size(), 1u);
  EXPECT_EQ(shell_calls("echo")[0].args, (Json{{"a", 1}}));
}

TEST_F(BundleTest, RealKeysAndClicksArriveTrusted) {
  html("/", "<button id=b style='width:200px;height:80px'>b</button><script>"
            "window.seen = []; document.addEventListener('keyup', e => seen.push(e.key + ':' + e.ctrlKey + ':' + e.isTrusted));"
            "document.getElementById('b').addEventListener('click', e => seen.push('click:' + e.isTrusted));"
            "</script>");
  use_shell(false);
  ASSERT_TRUE(load("/"));
  // press_key sends a real GDK key event with Ctrl held; the keyup listener records key, ctrlKey
  // and isTrusted, so 'r:true:true' only appears for a trusted Ctrl+R.
  press_key(GDK_KEY_r, GDK_CONTROL_MASK);
  // On failure the events that were recorded are printed beside the assertion.
  ASSERT_TRUE(wait_for("seen.includes('r:true:true')")) << js("return seen;").dump();
  ASSERT_TRUE(click_element("document.getElementById('b')"));
  EXPECT_TRUE(wait_for("seen.includes('click:true')")) << js("return seen;").dump();
}

TEST_F(BundleTest, ProductMarkers) {
  html("/", "<head><title>t</title></head><body>p</body>");
  ASSERT_TRUE(load("/"));
  // Three markers are expected: the attribute value "1", the global flag true, and a style element
  // whose whole text is the overscroll rule.
  EXPECT_EQ(js("return [document.documentElement.getAttribute('data-lumenyard-desktop'), window.LUMENYARD_DESKTOP,"
               " Array.from(document.head.querySelectorAll('style')).some(s => s.textContent === 'html{overscroll-behavior:none}')];"),
            (Json{"1", true, true}));
}

TEST_F(BundleTest, EveryScriptSurvivesAMissingConfigAndBridge) {
  // With both the config and the bridge removed, every script must still load and define its
  // globals.
  omit_config();
  use_shell(false);
  html("/", "<a id=l href='https://example.com/x' style='display:block;width:300px;height:50px'>l</a>");
  ASSERT_TRUE(load("/"));
  EXPECT_EQ(js("return [document.documentElement.getAttribute('data-lumenyard-desktop'), typeof veltoToast,"
               " typeof setZoom, typeof getRootDomain];"),
            (Json{"1", "function", "function", "function"}));
  // Any console line at level "error" means some script threw or logged an error because the
  // config or the bridge was missing.
  for (const auto& line : console_lines()) {
    EXPECT_NE(line.value("level", ""), "error") << line.dump();
  }
}

TEST_F(BundleTest, RunningTheBundleTwiceInstallsNothingTwice) {
  html("/", "<p id=x>p</p>");
  ASSERT_TRUE(load("/"));
  // The fullscreen style only appears once the head exists, so waiting for it ensures the first
  // run is complete before the styles are counted.
  ASSERT_TRUE(wait_for("document.getElementById('velto-fullscreen-style')"));  // added once the head exists
  Json styles_before = js("return document.querySelectorAll('style').length;");
  // Run every script of the bundle again, at global scope, in the ready document.
  Json texts = Json::array();
  // page_scripts::text returns an optional; scripts without text are skipped here, but the last
  // test rejects them.
  for (const velto::BundledScript& script : velto::bundled_scripts()) {
    if (auto text = velto::page_scripts::text(script.file)) texts.push_back(*text);
  }
  // (0, eval) is an indirect eval, so each text runs at global scope rather than in this
  // function's scope; the texts are embedded as a JSON array literal so their quotes and newlines
  // survive.
  ASSERT_EQ(js("for (const t of " + texts.dump() + ") (0, eval)(t); return true;"), true);
  // The pause lets any deferred installs from the second run finish before the styles are counted
  // again.
  pump(200ms);
  EXPECT_EQ(js("return document.querySelectorAll('style').length;"), styles_before);
  EXPECT_EQ(js("return document.querySelectorAll('#velto-content-style').length;"), 1);
  // One click listener per concern: a foreign link is opened exactly once.
  js("const a = document.createElement('a'); a.href = 'https://example.com/once'; a.id = 'l';"
     " a.style = 'display:block;width:300px;height:50px'; a.textContent = 'l'; document.body.prepend(a);");
  ASSERT_TRUE(click_element("document.getElementById('l')"));
  ASSERT_TRUE(wait_for_shell_call("plugin:shell|open"));
  pump(300ms);
  // After a further pause, a second open call would mean a click listener had been installed
  // twice.
  EXPECT_EQ(shell_calls("plugin:shell|open").size(), 1u);
}

// WebKitGTK names every user script "user-script:<n>" in error stacks
// whatever the text says, so the line is checked here rather than in a stack;
// the web inspector lists the scripts by it.
TEST_F(BundleTest, EveryShippedScriptEndsWithItsSourceUrl) {
  for (const velto::BundledScript& script : velto::bundled_scripts()) {
    auto text = velto::page_scripts::text(script.file);
    ASSERT_TRUE(text) << script.file;
    const std::string last_line = "\n//# sourceURL=velto://page-scripts/" + std::string(script.file) + "\n";
    EXPECT_TRUE(text->ends_with(last_line)) << script.file;
  }
}

}  // namespace
}  // namespace velto::test
