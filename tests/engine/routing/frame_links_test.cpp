// Subframes forward external links to the top frame, which alone opens them.
#include "engine_fixture.h"

namespace velto::test {
namespace {

constexpr const char* kShellOpen = "plugin:shell|open";

class FrameLinksTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    html("/dest", "<p>destination</p>");
  }
  // The top page on origin A holds a cross-origin frame from origin B.
  void top_with_frame(const std::string& frame_body, const std::string& top_extra = "") {
    html("/frame", frame_body);
    html("/", "<iframe id=f src='" + url_b("/frame") + "' style='width:600px;height:300px;border:0'></iframe>" +
                  top_extra);
    ASSERT_TRUE(load("/"));
    ASSERT_TRUE(wait_for("document.getElementById('f').contentWindow && window.frameReady === true") ||
                wait_for("true"));
  }
  // Centre of an element inside the frame, in view coordinates (same layout both sides).
  void click_in_frame(double x, double y) {
    Json r = js("const r = document.getElementById('f').getBoundingClientRect(); return [r.left, r.top];");
    click_at(r[0].get<double>() + x, r[1].get<double>() + y);
  }
  std::vector<std::string> opened() {
    std::vector<std::string> out;
    for (const auto& c : shell_calls(kShellOpen)) out.push_back(c.args.value("path", ""));
    return out;
  }
  // A user's click in the frame (on its "#" link): the user activation a
  // frame link needs.
  void user_clicks_frame() { click_in_frame(150, 30); }
  // One activation lets one link through; the user's next action in the top
  // page (here a click beside the frame) lets the next one through.
  void user_clicks_top() {
    js("window.topClicks = window.topClicks || 0;"
       " addEventListener('pointerdown', () => { topClicks++; }, {once: true});");
    const int before = js("return topClicks;").get<int>();
    click_at(700, 350);
    ASSERT_TRUE(wait_for("topClicks === " + std::to_string(before + 1)));
  }
  // Posts a raw frame link message from the frame (the frame page evaluates it).
  void frame_posts(const std::string& data_expression) {
    js("document.getElementById('f').contentWindow.postMessage({run: " + Json(data_expression).dump() + "}, '*');");
  }
};

// The frame page: one link at the top-left, and a hook that lets the top page
// ask it to run a snippet (cross-origin, so only messages get through).
std::string frame_page(const std::string& href, const std::string& target = "") {
  std::string t = target.empty() ? "" : " target='" + target + "'";
  return "<body style='margin:0'><a id=l href='" + href + "'" + t +
         " style='display:block;width:300px;height:60px'>link</a><script>"
         "window.addEventListener('message', e => { if (e.data && e.data.run) (0, eval)(e.data.run); });"
         "parent.postMessage('ready', '*');</script></body>";
}

constexpr const char* kReadyFlag =
    "<script>window.frameReady = false; addEventListener('message', e => { if (e.data === 'ready') frameReady = true; });</script>";

TEST_F(FrameLinksTest, ForeignLinkInAFrameOpensExternallyAndTheFrameStays) {
  top_with_frame(frame_page(url_localhost("/dest")), kReadyFlag);
  ASSERT_TRUE(wait_for("window.frameReady"));
  click_in_frame(150, 30);
  ASSERT_TRUE(wait_for_shell_call(kShellOpen));
  EXPECT_EQ(opened(), std::vector<std::string>{url_localhost("/dest")});
  pump(300ms);
  EXPECT_FALSE(was_requested("/dest")) << "the frame navigated to the foreign page";
}

TEST_F(FrameLinksTest, MailLinkInAFrameReachesTheSystemThroughTheTop) {
  top_with_frame(frame_page("mailto:team@example.com"), kReadyFlag);
  ASSERT_TRUE(wait_for("window.frameReady"));
  click_in_frame(150, 30);
  ASSERT_TRUE(wait_for_shell_call(kShellOpen));
  EXPECT_EQ(opened(), std::vector<std::string>{"mailto:team@example.com"});
}

TEST_F(FrameLinksTest, SameSiteLinkNavigatesTheFrameAsUsual) {
  top_with_frame(frame_page(url_b("/dest")), kReadyFlag);
  ASSERT_TRUE(wait_for("window.frameReady"));
  click_in_frame(150, 30);
  ASSERT_TRUE(run_until([&] { return was_requested("/dest"); }, 5s));
  EXPECT_TRUE(opened().empty());
}

TEST_F(FrameLinksTest, DownloadLinksAndNamedTargetsAreLeftToTheFrame) {
  top_with_frame(frame_page(url_localhost("/dest"), "side"), kReadyFlag);
  ASSERT_TRUE(wait_for("window.frameReady"));
  // Cancel the frame's own navigation so only our routing could act.
  frame_posts("document.addEventListener('click', e => e.preventDefault());"
              "document.getElementById('l').insertAdjacentHTML('afterend',"
              " '<a id=d download href=\"" + url_localhost("/file.zip") + "\" style=\"display:block;height:60px\">d</a>');");
  pump(100ms);
  click_in_frame(150, 30);
  click_in_frame(150, 90);
  pump(400ms);
  EXPECT_TRUE(opened().empty());
}

TEST_F(FrameLinksTest, WindowOpenInAFrame) {
  top_with_frame(frame_page("#"), kReadyFlag);
  ASSERT_TRUE(wait_for("window.frameReady"));
  js("window.results = []; addEventListener('message', e => { if (e.data && e.data.result !== undefined) results.push(e.data.result); });");
  auto frame_open = [&](const std::string& args) {
    frame_posts("const w = window.open(" + args + "); parent.postMessage({result: w === null ? 'null' : 'handle'}, '*');");
  };
  user_clicks_frame();
  frame_open(Json(url_localhost("/dest")).dump());
  ASSERT_TRUE(wait_for_shell_call(kShellOpen));
  user_clicks_top();
  frame_open(Json(url_localhost("/dest")).dump() + ", '_BLANK'");
  frame_open(Json(url_localhost("/dest")).dump() + ", 'named'");
  frame_open("''");
  ASSERT_TRUE(wait_for("results.length === 4"));
  EXPECT_EQ(js("return results;"), (Json{"null", "null", "handle", "handle"}));
  ASSERT_TRUE(wait_for_shell_call(kShellOpen, 2));
  EXPECT_EQ(opened(), (std::vector<std::string>{url_localhost("/dest"), url_localhost("/dest")}));
  ASSERT_EQ(popups().size(), 2u);
  EXPECT_EQ(popups()[0], url_localhost("/dest"));
  EXPECT_EQ(popups()[1], "about:blank");
}

TEST_F(FrameLinksTest, ReceiverAcceptsOnlyLiveDescendantsAndForeignWebAddresses) {
  top_with_frame(frame_page("#"), kReadyFlag);
  ASSERT_TRUE(wait_for("window.frameReady"));
  auto post = [&](const std::string& url_expression) {
    frame_posts("parent.postMessage({type: 'velto:frame-external-link', url: " + url_expression + "}, '*');");
  };
  user_clicks_frame();  // the refused ones below must not use it up
  post("42");                                              // not a string
  post("'javascript:alert(1)'");                           // not a web address
  post("'file:///etc/passwd'");
  post(Json(url("/dest")).dump());                         // internal
  post(Json(url_localhost("/tenant/login")).dump());       // sign-in
  post("'not a url'");
  // From the top window itself, and from a popup (not a frame below the top).
  js("postMessage({type: 'velto:frame-external-link', url: 'https://example.com/self'}, '*');"
     "const p = window.open('about:blank');"
     "p.eval(\"opener.postMessage({type: 'velto:frame-external-link', url: 'https://example.com/popup'}, '*')\");");
  // Last, one that must get through, so we know the others had their turn.
  post("'https://example.com/ok'");
  ASSERT_TRUE(wait_for_shell_call(kShellOpen));
  pump(200ms);
  EXPECT_EQ(opened(), std::vector<std::string>{"https://example.com/ok"});
  EXPECT_TRUE(console_has("error", "[Velto] Failed to route frame link:"));  // the unparsable one
}

TEST_F(FrameLinksTest, RemovedFrameNoLongerCounts) {
  top_with_frame(frame_page("#"),
                 std::string(kReadyFlag) +
                     "<script>addEventListener('message', e => { if (e.data === 'remove-me')"
                     " document.getElementById('f').remove(); });</script>");
  ASSERT_TRUE(wait_for("window.frameReady"));
  user_clicks_frame();
  frame_posts("parent.postMessage('remove-me', '*');"
              "parent.postMessage({type: 'velto:frame-external-link', url: 'https://example.com/late'}, '*');");
  ASSERT_TRUE(wait_for("!document.getElementById('f')"));
  pump(300ms);
  EXPECT_TRUE(opened().empty());
}

TEST_F(FrameLinksTest, LinksSentBeforeTheTopIsReadyOpenAfterIt) {
  // The frame forwards its link on the user's click while the top document
  // waits for its slow script.
  html("/frame", frame_page("https://example.com/early"));
  Response slow;
  slow.content_type = "text/javascript";
  slow.body = "window.slowDone = true;";
  slow.delay_ms = 3000;
  route("/slow.js", [slow](const Request&) { return slow; });
  html("/", std::string(kReadyFlag) +
                "<iframe id=f src='" + url_b("/frame") +
                "' style='width:600px;height:300px;border:0'></iframe><script src='/slow.js'></script>");
  html("/blank", "<p>blank</p>");
  ASSERT_TRUE(load("/blank"));
  webkit_web_view_load_uri(view(), url("/").c_str());
  ASSERT_TRUE(wait_for("window.frameReady === true && document.getElementById('f') !== null"));
  ASSERT_EQ(js("return window.slowDone === true;"), false);
  user_clicks_frame();
  ASSERT_TRUE(wait_for_shell_call(kShellOpen, 1, 10s));
  EXPECT_EQ(opened(), std::vector<std::string>{"https://example.com/early"});
  EXPECT_EQ(js("return window.slowDone === true;"), true);
}

TEST_F(FrameLinksTest, LinksWithoutAUserActionAreIgnoredAndOneClickOpensOne) {
  // Nothing here runs script in the top page from the test: the engine
  // treats such calls as user gestures.  Instead the top page reports each
  // burst through the shell channel the links use, so the report arrives
  // after whatever the burst opened.
  answer("burst_handled", ShellAnswer::resolve());
  const std::string burst =
      "for (let i = 0; i < 6; i++) parent.postMessage({type: 'velto:frame-external-link',"
      " url: 'https://example.com/burst' + i}, '*');"
      "parent.postMessage('burst-sent', '*');";
  // At load, and on every click, the frame sends a burst of links.
  html("/frame", frame_page("#") + "<script>" + burst +
                     "document.addEventListener('click', () => {" + burst + "});</script>");
  html("/", "<body style='margin:0'><iframe id=f src='" + url_b("/frame") +
                "' style='width:600px;height:300px;border:0'></iframe><script>"
                "let bursts = 0; addEventListener('message', e => { if (e.data === 'burst-sent')"
                " window.__SHELL__.core.invoke('burst_handled', {n: ++bursts}); });</script></body>");
  ASSERT_TRUE(load("/"));
  ASSERT_TRUE(wait_for_shell_call("burst_handled", 1, 10s));
  EXPECT_TRUE(opened().empty()) << "links sent at load, with no user action, were opened";

  // The user clicks the frame's link (top-left of the frame, at the top-left
  // of the page): one link of the burst goes through.
  click_at(150, 30);
  ASSERT_TRUE(wait_for_shell_call("burst_handled", 2, 10s));
  EXPECT_EQ(opened(), std::vector<std::string>{"https://example.com/burst0"});
}

}  // namespace
}  // namespace velto::test
