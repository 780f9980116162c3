// The page's notification and badging interfaces as the event script replaces
// them: the notification life cycle against the scripted page bridge, the
// launcher badge states, and clicks routed back to the page.
#include "engine_fixture.h"
#include "page_scripts/page_scripts.h"

#include <regex>

namespace velto::test {
namespace {

// Holds back replies to send_notification until the test releases them, so
// replies can arrive late and out of order.  It wraps the bridge stand-in
// before the event script takes hold of it.
constexpr const char* kHeldReplies = R"JS(
(function () {
  var real = window.__SHELL__;
  window.__held = [];
  window.__SHELL__ = {
    core: {
      invoke: function (cmd, args) {
        if (cmd !== 'send_notification') return real.core.invoke(cmd, args);
        return new Promise(function (resolve, reject) {
          window.__held.push(function () { real.core.invoke(cmd, args).then(resolve, reject); });
        });
      }
    },
    window: real.window
  };
  window.__release = function (index) { window.__held[index](); };
})();
)JS";

// A page that logs every event of the notifications it raises through raise().
constexpr const char* kPage = R"HTML(<!doctype html>
<title>n</title>
<script>
  window.log = [];
  window.clicks = 0;
  document.addEventListener('click', function () { clicks += 1; });
  window.seenAtStart = {
    name: window.Notification && window.Notification.name,
    permission: window.Notification && window.Notification.permission,
    badge: typeof navigator.setAppBadge
  };
  window.raise = function (name, options) {
    var n = new Notification(name, options);
    ['show', 'close', 'error', 'click'].forEach(function (type) {
      n.addEventListener(type, function (e) { log.push(name + ':' + type + (e.target === n ? '' : ':wrong-target')); });
    });
    window[name] = n;
    return n;
  };
</script>
<body style="height: 600px"><p id=text>page</p></body>)HTML";

// Serves the logging page and, by default, answers each send_notification as shown with native
// click reporting. Individual tests override these replies through answer().
class NotificationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    html("/", kPage);
    answer("send_notification", ShellAnswer::resolve({{"nativeClick", true}, {"suppressed", false}}));
  }

  // Ids in call order, taken from params.id. Tests compare ids[0] and so on with the order of
  // raise() calls.
  std::vector<std::string> sent_ids() {
    std::vector<std::string> ids;
    for (const auto& c : shell_calls("send_notification")) ids.push_back(c.args["params"]["id"].get<std::string>());
    return ids;
  }
  // close_notification carries the id at the top level of its arguments, not under params.
  std::vector<std::string> closed_ids() {
    std::vector<std::string> ids;
    for (const auto& c : shell_calls("close_notification")) ids.push_back(c.args["id"].get<std::string>());
    return ids;
  }
  Json log() { return js("return window.log;"); }
  size_t count(const std::string& cmd) { return shell_calls(cmd).size(); }
  // Acts like the desktop reporting a click: it calls the page hook with the id, quoted as a
  // JavaScript string.
  void click_native(const std::string& id) { js("window.__veltoNotificationClick(" + Json(id).dump() + ");"); }
};

TEST_F(NotificationTest, InstalledBeforeThePageRunsWithPermissionGranted) {
  ASSERT_TRUE(load("/"));
  // seenAtStart is captured by the page's first script. Matching values here therefore prove the
  // replacements were in place before any page script ran.
  EXPECT_EQ(js("return window.seenAtStart;"),
            (Json{{"name", "VeltoNotification"}, {"permission", "granted"}, {"badge", "function"}}));
  // The callback runs before the promise is awaited, so the early value is already "granted".
  EXPECT_EQ(js("let inCallback = null; const p = Notification.requestPermission(v => { inCallback = v; });"
               "const early = inCallback; return [early, await p];"),
            Json::array({"granted", "granted"}));
  // A callback that throws still gets its promise.
  EXPECT_EQ(js("return await Notification.requestPermission(() => { throw new Error('page bug'); });"), "granted");
  // permission can be assigned by the page, and requestPermission then reports the assigned value.
  js("Notification.permission = 'denied';");
  EXPECT_EQ(js("return [Notification.permission, await Notification.requestPermission()];"),
            Json::array({"denied", "denied"}));
  // Calling Notification without new must throw, as the engine's own constructor does.
  EXPECT_EQ(js("try { Notification('x'); return 'called'; } catch (e) { return e.name; }"), "TypeError");
}

TEST_F(NotificationTest, ASecondRunOfTheEventScriptKeepsTheFirstBridge) {
  ASSERT_TRUE(load("/"));
  js("window.__first = [window.Notification, navigator.setAppBadge, window.__veltoNotificationClick];");
  // Runs the event script a second time. The identity checks below require that it keeps the first
  // objects instead of installing new ones.
  js(*velto::page_scripts::text("event.js"));
  EXPECT_EQ(js("return [window.Notification, navigator.setAppBadge, window.__veltoNotificationClick]"
               "  .every((f, i) => f === window.__first[i]);"),
            true);
}

TEST_F(NotificationTest, WithoutThePageBridgeTheEngineInterfacesStay) {
  // Without the shell bridge, the engine's own Notification stays and no click hook is defined.
  use_shell(false);
  ASSERT_TRUE(load("/"));
  EXPECT_NE(js("return window.seenAtStart.name;"), "VeltoNotification");
  EXPECT_EQ(js("return typeof window.__veltoNotificationClick;"), "undefined");
}

TEST_F(NotificationTest, ShowSendsTheRecordAndKeepsThePageProperties) {
  ASSERT_TRUE(load("/"));
  // The four cases are: a full set of options; empty strings; an undefined title with non-object
  // options; and a protocol-relative icon with a numeric body.
  js("raise('a', {body: 'World', icon: '/icon.png', data: {n: 1}, silent: true, tag: ''});"
     "raise('b', {body: '', icon: '', silent: false, timestamp: 5});"
     "window.c = new Notification(undefined, 'not options');"
     "window.d = new Notification('d', {icon: '//cdn.test/i.png', body: 42});");
  ASSERT_TRUE(wait_for("log.includes('a:show') && log.includes('b:show')"));
  ASSERT_EQ(count("send_notification"), 4u);
  const auto calls = shell_calls("send_notification");
  Json a = calls[0].args["params"];
  // Ids have the form velto-<sequence number>-<up to 8 lowercase letters or digits>, numbered from
  // 1 in raise order.
  EXPECT_TRUE(std::regex_match(a["id"].get<std::string>(), std::regex("velto-1-[a-z0-9]{0,8}"))) << a["id"];
  EXPECT_EQ(a["title"], "a");
  EXPECT_EQ(a["body"], "World");
  // Relative icons are resolved against the page origin. A protocol-relative icon takes http, as
  // shown for d below.
  EXPECT_EQ(a["icon"], origin() + "/icon.png");
  EXPECT_EQ(a["silent"], true);
  EXPECT_TRUE(std::regex_match(calls[1].args["params"]["id"].get<std::string>(), std::regex("velto-2-[a-z0-9]{0,8}")));
  // An undefined title becomes an empty string, and a numeric body is sent as the text "42".
  EXPECT_EQ(calls[2].args["params"]["title"], "");
  EXPECT_EQ(calls[2].args["params"]["body"], "");
  EXPECT_EQ(calls[3].args["params"]["icon"], "http://cdn.test/i.png");
  EXPECT_EQ(calls[3].args["params"]["body"], "42");

  // Properties the page did not set take defaults: dir "auto", lang empty, requireInteraction
  // false, and a numeric timestamp. b keeps its given timestamp 5, and its data is null.
  EXPECT_EQ(js("return [a.title, a.body, a.tag, a.data, a.dir, a.lang, a.silent, a.requireInteraction,"
               " typeof a.timestamp, a.icon.endsWith('/icon.png')];"),
            Json::array({"a", "World", "", {{"n", 1}}, "auto", "", true, false, "number", true}));
  EXPECT_EQ(js("return [b.body, b.icon, b.silent, b.timestamp, b.data];"), Json::array({"", "", false, 5, nullptr}));
  // The id and the handlers stay out of the page's view.
  EXPECT_EQ(js("return Object.keys(a).sort();"),
            Json::array({"body", "data", "dir", "icon", "lang", "requireInteraction", "silent", "tag", "timestamp",
                         "title"}));
}

TEST_F(NotificationTest, HandlerPropertiesReplaceEachOther) {
  ASSERT_TRUE(load("/"));
  // Assigning onclick twice keeps only the second function. The added listener fires alongside it.
  js("raise('a'); window.hits = [];"
     "a.onclick = () => hits.push('first'); a.onclick = () => hits.push('second');"
     "a.addEventListener('click', () => hits.push('listener'));");
  ASSERT_TRUE(wait_for("log.includes('a:show')"));
  const std::string id = sent_ids().at(0);
  click_native(id);
  EXPECT_EQ(js("return hits;"), Json::array({"second", "listener"}));
  // A non-function value clears onclick to null, while the listener keeps firing.
  js("a.onclick = 'not a function';");
  click_native(id);
  EXPECT_EQ(js("return [hits, a.onclick];"), Json::array({Json::array({"second", "listener", "listener"}), nullptr}));
  // The handler properties are enumerable accessors on the prototype, which is why Object.keys
  // above does not list them.
  EXPECT_EQ(js("return Object.getOwnPropertyDescriptor(Notification.prototype, 'onclose').enumerable;"), true);
  // The object stays live after a click and can be clicked again.
  EXPECT_EQ(js("return log.filter(l => l === 'a:click').length;"), 2);

  // A handler that throws is the page's own error: the notification is
  // still shown and counted, never turned into an "error".
  js("raise('b'); b.onshow = () => { throw new Error('page bug'); };");
  ASSERT_TRUE(wait_for("log.includes('b:show')"));
  // The second increment comes from b, which shows and is counted despite its throwing onshow.
  ASSERT_TRUE(wait_for_shell_call("increment_dock_badge", 2));
  EXPECT_EQ(js("return log.includes('b:error');"), false);
}

TEST_F(NotificationTest, SameTagReplacesTheOlderOneWithCloseInALaterTask) {
  ASSERT_TRUE(load("/"));
  // Within the same task the older notification is not yet closed, so the evaluation returns
  // false. The close arrives later.
  EXPECT_EQ(js("raise('a', {tag: 'chat'}); await new Promise(r => setTimeout(r, 50));"
               "raise('b', {tag: 'chat'}); return log.includes('a:close');"),
            false);
  ASSERT_TRUE(wait_for("log.includes('a:close')"));
  const auto ids = sent_ids();
  ASSERT_EQ(ids.size(), 2u);
  // Only the older id is withdrawn. A native click on it afterwards is ignored because the page
  // has forgotten it.
  EXPECT_EQ(closed_ids(), std::vector<std::string>{ids[0]});
  click_native(ids[0]);
  click_native(ids[1]);
  EXPECT_EQ(js("return log.filter(l => l.endsWith(':click'));"), Json::array({"b:click"}));
  // A different tag, or none, replaces nothing.
  js("raise('c', {tag: 'other'}); raise('d');");
  // Gives any wrongful close of an earlier notification time to appear before the log is checked.
  pump(100ms);
  EXPECT_EQ(js("return log.filter(l => l.endsWith(':close'));"), Json::array({"a:close"}));
}

TEST_F(NotificationTest, ClosedBeforeTheReplyIsWithdrawnAgainAndNeverShown) {
  // Every send reply waits in window.__held until __release(index) is called.
  add_script(kHeldReplies);
  ASSERT_TRUE(load("/"));
  // Closing twice before the reply gives one withdrawal and one close event. The second withdrawal
  // comes only when the held reply arrives.
  js("raise('a'); a.close(); a.close();");
  ASSERT_TRUE(wait_for_shell_call("close_notification", 1));
  ASSERT_TRUE(wait_for("log.includes('a:close')"));
  js("__release(0);");
  ASSERT_TRUE(wait_for_shell_call("close_notification", 2));
  pump(100ms);
  const auto ids = sent_ids();
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(closed_ids(), (std::vector<std::string>{ids[0], ids[0]}));
  // The late reply does not turn into a show event.
  EXPECT_EQ(log(), Json::array({"a:close"}));
}

TEST_F(NotificationTest, FailedSendGivesAnErrorEventAndForgetsTheNotification) {
  answer("send_notification", ShellAnswer::reject("Failed to show notification: no server"));
  answer("close_notification", ShellAnswer::reject("Failed to withdraw notification: gone"));
  ASSERT_TRUE(load("/"));
  // Both shell replies are refusals here, for showing and for withdrawing.
  js("raise('a');");
  ASSERT_TRUE(wait_for("log.includes('a:error')"));
  click_native(sent_ids().at(0));
  js("a.close();");
  pump(100ms);
  // After the error the notification is forgotten: a native click and close() add no events, send
  // no withdrawal, and bump no badge.
  EXPECT_EQ(log(), Json::array({"a:error"}));
  EXPECT_EQ(count("close_notification"), 0u);
  EXPECT_EQ(count("increment_dock_badge"), 0u);

  // A withdrawal that fails is only logged.
  answer("send_notification", ShellAnswer::resolve({{"nativeClick", true}, {"suppressed", false}}));
  // b is sent successfully. Its withdrawal is refused, which only produces a console warning.
  js("raise('b'); b.close();");
  ASSERT_TRUE(wait_for_shell_call("close_notification", 1));
  EXPECT_TRUE(wait_for("window.__veltoTestConsole.some(l => l.level === 'warn' &&"
                       " l.text.startsWith('[Velto] Failed to withdraw notification:'))"));
}

TEST_F(NotificationTest, SuppressedNotificationIsForgottenButReadingThePageStillClearsTheBadge) {
  answer("send_notification", ShellAnswer::resolve({{"nativeClick", false}, {"suppressed", true}}));
  ASSERT_TRUE(load("/"));
  // A suppressed reply yields no show event, no badge increment, and ignores a later native click.
  js("raise('a');");
  ASSERT_TRUE(wait_for_shell_call("send_notification"));
  pump(150ms);
  EXPECT_EQ(log(), Json::array());
  EXPECT_EQ(count("increment_dock_badge"), 0u);
  click_native(sent_ids().at(0));
  EXPECT_EQ(log(), Json::array());
  ASSERT_TRUE(click_element("document.getElementById('text')"));
  // A click in the page still sends a clear, even though nothing was counted.
  ASSERT_TRUE(wait_for_shell_call("clear_dock_badge"));
}

TEST_F(NotificationTest, TheTwoHundredFirstNotificationClosesTheOldest) {
  ASSERT_TRUE(load("/"));
  // The 201st notification pushes out the oldest, n0. n0's reply is still pending then, so it is
  // withdrawn once at eviction and once when its reply comes.
  js("for (let i = 0; i < 201; i++) raise('n' + i);");
  ASSERT_TRUE(wait_for("log.includes('n0:close')"));
  // Pushed out before its own reply came, so it is withdrawn once more then.
  ASSERT_TRUE(wait_for_shell_call("close_notification", 2));
  const auto ids = sent_ids();
  ASSERT_EQ(ids.size(), 201u);
  EXPECT_EQ(closed_ids(), (std::vector<std::string>{ids[0], ids[0]}));
  // n1 stays live and still takes clicks.
  click_native(ids[1]);
  EXPECT_EQ(js("return log.filter(l => l.endsWith(':close') || l.endsWith(':click'));"),
            Json::array({"n0:close", "n1:click"}));
}

TEST_F(NotificationTest, BadgeCountsAndTheirRejections) {
  ASSERT_TRUE(load("/"));
  struct Case {
    const char* call;
    const char* result;  // "ok" or the rejection "name: message"
    const char* command;  // nullptr: nothing is sent
    Json args;
  };
  // No argument shows a bullet label. The fraction of 2.7 is dropped, 123456 is capped at 99999,
  // and zero or negative values clear. Non-numbers, NaN and Infinity are rejected before anything
  // is sent.
  const Case cases[] = {
      {"navigator.setAppBadge()", "ok", "set_dock_badge_label", {{"label", "\u2022"}}},
      {"navigator.setAppBadge(2.7)", "ok", "set_dock_badge", {{"count", 2}}},
      {"navigator.setAppBadge(123456)", "ok", "set_dock_badge", {{"count", 99999}}},
      {"navigator.setAppBadge(0)", "ok", "clear_dock_badge", nullptr},
      {"navigator.setAppBadge(-3)", "ok", "clear_dock_badge", nullptr},
      {"navigator.clearAppBadge()", "ok", "clear_dock_badge", nullptr},
      {"navigator.setAppBadge('3')", "TypeError: Badge count must be a finite number.", nullptr, nullptr},
      {"navigator.setAppBadge(NaN)", "TypeError: Badge count must be a finite number.", nullptr, nullptr},
      {"navigator.setAppBadge(Infinity)", "TypeError: Badge count must be a finite number.", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    clear_shell_calls();
    // Returns "ok" when the awaited call succeeds, otherwise "name: message" from the rejection.
    Json result = js(std::string("try { await ") + c.call + "; return 'ok'; } catch (e) { return e.name + ': ' + e.message; }");
    EXPECT_EQ(result, c.result) << c.call;
    // Leaves time for late extra calls before the counts below are checked.
    pump(60ms);
    if (c.command == nullptr) {
      EXPECT_TRUE(shell_calls().empty()) << c.call;
      continue;
    }
    ASSERT_TRUE(wait_for_shell_call(c.command)) << c.call;
    // Each successful case sends exactly one command.
    ASSERT_EQ(shell_calls().size(), 1u) << c.call;
    EXPECT_EQ(shell_calls()[0].args, c.args) << c.call;
  }
}

TEST_F(NotificationTest, UnreadNotificationsCountUntilThePageIsUsedUnlessThePageOwnsTheBadge) {
  add_script(kHeldReplies);
  ASSERT_TRUE(load("/"));
  // Automatic: each unread notification counts; a key press clears.
  js("raise('a'); raise('b'); __release(0); __release(1);");
  ASSERT_TRUE(wait_for_shell_call("increment_dock_badge", 2));
  // The first key press clears the two unread notifications. The second finds nothing unread and
  // sends no further clear.
  press_key(GDK_KEY_x);
  ASSERT_TRUE(wait_for_shell_call("clear_dock_badge", 1));
  press_key(GDK_KEY_y);
  pump(100ms);
  EXPECT_EQ(count("clear_dock_badge"), 1u);

  // Read before the reply came: not counted.
  js("raise('c');");
  // c is read before its reply is released, so its later show adds nothing to the count.
  ASSERT_TRUE(click_element("document.getElementById('text')"));
  ASSERT_TRUE(wait_for("clicks === 1"));
  js("__release(2);");
  ASSERT_TRUE(wait_for("log.includes('c:show')"));
  pump(100ms);
  EXPECT_EQ(count("increment_dock_badge"), 2u);

  // Page-managed: notifications and interactions leave the badge alone.
  js("await navigator.setAppBadge(5); raise('d'); __release(3);");
  ASSERT_TRUE(wait_for("log.includes('d:show')"));
  ASSERT_TRUE(click_element("document.getElementById('text')"));
  ASSERT_TRUE(wait_for("clicks === 2"));
  pump(100ms);
  EXPECT_EQ(count("increment_dock_badge"), 2u);
  EXPECT_EQ(count("clear_dock_badge"), 1u);

  // Cleared by the page: counting resumes.
  js("await navigator.clearAppBadge(); raise('e'); __release(4);");
  ASSERT_TRUE(wait_for_shell_call("increment_dock_badge", 3));
}

// Desktops that do not report clicks: returning to the window soon after a
// background notification counts as a click on it.
class FocusClickTest : public NotificationTest {
 protected:
  void SetUp() override {
    NotificationTest::SetUp();
    // Replies report that the desktop does not deliver clicks, which turns on the focus-return
    // rule.
    answer("send_notification", ShellAnswer::resolve({{"nativeClick", false}, {"suppressed", false}}));
    other_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_default_size(other_, 200, 100);
  }
  void TearDown() override {
    gtk_widget_destroy(GTK_WIDGET(other_));
    NotificationTest::TearDown();
  }
  // Shows and presents the second window, then waits until the page has lost focus.
  void leave() {
    gtk_widget_show_all(GTK_WIDGET(other_));
    gtk_window_present(other_);
    ASSERT_TRUE(wait_for("!document.hasFocus()"));
  }
  void come_back() {
    gtk_window_present(window());
    ASSERT_TRUE(wait_for("document.hasFocus()"));
    // Gives any focus-triggered click time to run before assertions.
    pump(100ms);
  }
  // Created in SetUp and destroyed in TearDown before the base teardown.
  GtkWindow* other_ = nullptr;
};

TEST_F(FocusClickTest, ReturningToTheWindowClicksTheLatestBackgroundNotificationOnce) {
  add_script(kHeldReplies);
  ASSERT_TRUE(load("/"));
  leave();
  // Two in the background, replies in reverse order: only the newer one may
  // become the click target.
  js("raise('a'); raise('b'); __release(1); __release(0);");
  ASSERT_TRUE(wait_for("log.includes('a:show') && log.includes('b:show')"));
  come_back();
  EXPECT_EQ(js("return log.filter(l => l.endsWith(':click'));"), Json::array({"b:click"}));
  leave();
  come_back();
  // A second return does not click again.
  EXPECT_EQ(js("return log.filter(l => l.endsWith(':click'));"), Json::array({"b:click"}));
}

TEST_F(FocusClickTest, NoFocusClickAfterUseOrWithNativeClicksOrInTheForeground) {
  ASSERT_TRUE(load("/"));
  // Raised in the foreground.
  ASSERT_TRUE(wait_for("document.hasFocus()"));
  // Raised while focused, so leaving and returning clicks nothing.
  js("raise('front');");
  ASSERT_TRUE(wait_for("log.includes('front:show')"));
  leave();
  come_back();
  // The user did something in the page before coming back.
  leave();
  js("raise('used');");
  ASSERT_TRUE(wait_for("log.includes('used:show')"));
  // Page use after the background notification cancels the focus click.
  js("document.body.click();");
  come_back();
  // The desktop reports clicks itself.
  answer("send_notification", ShellAnswer::resolve({{"nativeClick", true}, {"suppressed", false}}));
  leave();
  js("raise('native');");
  ASSERT_TRUE(wait_for("log.includes('native:show')"));
  come_back();
  // None of the three cases produced a click.
  EXPECT_EQ(js("return log.filter(l => l.endsWith(':click'));"), Json::array());
}

}  // namespace
}  // namespace velto::test
