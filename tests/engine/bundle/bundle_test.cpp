// The bundle as a whole: what every page receives, and the test harness's own
// promises (real keys and clicks reach the page, the bridge stand-in answers).
#include "engine_fixture.h"

namespace velto::test {
namespace {

class BundleTest : public EngineTest {};

TEST_F(BundleTest, ConfigObjectReachesTopFrameAndSubframes) {
  config()["zoom"] = 130;
  html("/frame", "<script>parent.postMessage({zoom: window.veltoConfig && window.veltoConfig.zoom}, '*');</script>");
  html("/", "<script>window.answer = null; addEventListener('message', e => { window.answer = e.data; });</script>"
            "<iframe src='" + url_b("/frame") + "'></iframe>");
  ASSERT_TRUE(load("/"));
  EXPECT_EQ(js("return window.veltoConfig.zoom;"), 130);
  ASSERT_TRUE(wait_for("window.answer"));
  EXPECT_EQ(js("return window.answer.zoom;"), 130);
}

TEST_F(BundleTest, ShellStandInRecordsAndAnswers) {
  html("/", "<p>hi</p>");
  answer("set_zoom", ShellAnswer::reject("Command set_zoom not allowed by ACL"));
  answer("echo", [](const Json& args) { return ShellAnswer::resolve(args); });
  ASSERT_TRUE(load("/"));
  EXPECT_EQ(js("return await __SHELL__.core.invoke('echo', {a: 1});"), (Json{{"a", 1}}));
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
  press_key(GDK_KEY_r, GDK_CONTROL_MASK);
  ASSERT_TRUE(wait_for("seen.includes('r:true:true')")) << js("return seen;").dump();
  ASSERT_TRUE(click_element("document.getElementById('b')"));
  EXPECT_TRUE(wait_for("seen.includes('click:true')")) << js("return seen;").dump();
}

}  // namespace
}  // namespace velto::test
