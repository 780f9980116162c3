// Element fullscreen through the native window, with real keys and clicks.
#include "engine_fixture.h"

namespace velto::test {
namespace {

// The player sits inside #outer, whose transform and hidden overflow would contain and clip a
// fixed-position descendant, between #before and #after. The script logs fullscreenchange on the
// document, the player and the webkit-prefixed event, and saves the player's style attribute for
// later comparison.
constexpr const char* kPlayerPage = R"HTML(
<body style='margin:0'>
  <div id=outer style='transform: translateZ(0); overflow: hidden; width: 500px; height: 300px'>
    <span id=before>before</span>
    <div id=player style='margin-top: 7px; width: 320px; position: relative'>
      <video id=v style='width: 100px'></video>
      <button id=go style='width:120px;height:40px'>full</button>
    </div>
    <span id=after>after</span>
  </div>
  <script>
    window.events = [];
    const player = document.getElementById('player');
    document.addEventListener('fullscreenchange', () => events.push('doc'));
    player.addEventListener('fullscreenchange', () => events.push('player'));
    document.addEventListener('webkitfullscreenchange', () => events.push('doc-webkit'));
    document.getElementById('go').addEventListener('click', () => {
      player.requestFullscreen().then(() => { window.entered = true; }, e => { window.refused = String(e); });
    });
    window.originalStyle = player.getAttribute('style');
  </script>
</body>)HTML";

// Each test loads the player page and waits until the fullscreen bridge has installed its styles.
class FullscreenTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    html("/", kPlayerPage);
    ASSERT_TRUE(load("/"));
    // The bridge waits for the page bridge before it takes over.
    ASSERT_TRUE(wait_for("document.getElementById('velto-fullscreen-style') || document.adoptedStyleSheets.length"));
  }
  // A real click gives the request user activation. If entering fails, the rejection text is
  // printed with the failure.
  void enter_with_click() {
    ASSERT_TRUE(click_element("document.getElementById('go')"));
    ASSERT_TRUE(wait_for("window.entered === true")) << js("return window.refused || null;").dump();
  }
  // Records the player's parent and its neighbouring siblings by id, so its place in the tree can
  // be compared before and after fullscreen.
  Json placement() {
    return js("const p = document.getElementById('player');"
              " return {parent: p.parentNode.id || p.parentNode.tagName, prev: p.previousElementSibling && p.previousElementSibling.id,"
              " next: p.nextElementSibling && p.nextElementSibling.id};");
  }
};

TEST_F(FullscreenTest, ContainerFillsTheFullscreenWindowWithItsControls) {
  enter_with_click();
  EXPECT_TRUE(is_fullscreen());
  EXPECT_EQ(js("return document.fullscreenElement === document.getElementById('player')"
               " && document.webkitFullscreenElement === document.fullscreenElement;"),
            true);
  // Moved to the end of the body, out of its clipping, transformed ancestor.
  EXPECT_EQ(js("return document.body.lastElementChild.id;"), "player");
  EXPECT_EQ(js("return document.body.classList.contains('velto-fullscreen-active');"), true);
  // Waits until the player's box starts at 0,0 and exactly covers the viewport.
  ASSERT_TRUE(wait_for("(() => { const r = document.getElementById('player').getBoundingClientRect();"
                       " return r.left === 0 && r.top === 0 && r.width === innerWidth && r.height === innerHeight; })()"));
  EXPECT_EQ(js("return document.getElementById('go').closest('#player') !== null;"), true);
  // The exact order of the five records fixes which listeners fire, and how often, for one entry.
  EXPECT_EQ(js("return events;"), (Json{"doc", "player", "doc", "doc-webkit", "doc-webkit"}));
}

TEST_F(FullscreenTest, EscapeRestoresTheContainerBetweenItsSiblingsWithItsStyles) {
  Json before = placement();
  enter_with_click();
  // Clears the log so that only the events from leaving fullscreen are counted.
  js("events.length = 0;");
  press_key(GDK_KEY_Escape);
  ASSERT_TRUE(wait_for("document.fullscreenElement === null"));
  EXPECT_EQ(placement(), before);
  EXPECT_EQ(js("return document.getElementById('player').getAttribute('style') === originalStyle;"), true);
  // Both class names must be empty, so the classes added on entry are all removed.
  EXPECT_EQ(js("return document.getElementById('player').className + '|' + document.body.className;"), "|");
  // The native window can leave fullscreen later than the page, so this polls instead of checking
  // once.
  ASSERT_TRUE(run_until([&] { return !is_fullscreen(); }, 5s));
  ASSERT_TRUE(wait_for("events.length === 5"));
}

TEST_F(FullscreenTest, LeavingNativeFullscreenElsewhereRestoresThePage) {
  enter_with_click();
  // Leaves fullscreen from the GTK side, not from the page. The page must notice this and put the
  // player back in place.
  gtk_window_unfullscreen(window());
  ASSERT_TRUE(wait_for("document.fullscreenElement === null", 3s));
  EXPECT_EQ(placement(), (Json{{"parent", "outer"}, {"prev", "before"}, {"next", "after"}}));
}

// If the original parent is gone when fullscreen ends, the player stays as the last child of body,
// and the window still leaves fullscreen.
TEST_F(FullscreenTest, ContainerStaysAtTheEndOfTheBodyWhenItsParentWasRemoved) {
  enter_with_click();
  js("document.getElementById('outer').remove();");
  EXPECT_EQ(js("return document.exitFullscreen().then(() => document.body.lastElementChild.id);"), "player");
  EXPECT_FALSE(is_fullscreen());
}

// Fullscreen on the root element, through the prefixed API, marks it with a class instead of
// moving it; it stays a child of the document. Leaving removes the class.
TEST_F(FullscreenTest, RootElementStaysInPlace) {
  EXPECT_EQ(js("await document.documentElement.webkitRequestFullscreen();"
               " return [document.documentElement.classList.contains('velto-fullscreen-element'),"
               " document.documentElement.parentNode === document, document.fullscreenElement === document.documentElement];"),
            (Json{true, true, true}));
  EXPECT_TRUE(is_fullscreen());
  EXPECT_EQ(js("await document.webkitExitFullscreen(); return document.documentElement.className;"), "");
}

// Exiting with nothing in fullscreen fires no events, still reports fullscreen as enabled, and
// sends no set_fullscreen command to the shell.
TEST_F(FullscreenTest, ExitWithNothingFullscreenChangesNothing) {
  EXPECT_EQ(js("await document.exitFullscreen(); return [events.length, document.fullscreenEnabled, document.webkitFullscreenEnabled];"),
            (Json{0, true, true}));
  EXPECT_TRUE(shell_calls(kSetFullscreenCmd).empty());
}

TEST_F(FullscreenTest, RefusedRequestLeavesThePageUntouched) {
  // Makes the shell reject the command. The page's promise must reject with exactly that message.
  answer(kSetFullscreenCmd, ShellAnswer::reject("Command plugin:window|set_fullscreen not allowed by ACL"));
  Json before = placement();
  ASSERT_TRUE(click_element("document.getElementById('go')"));
  ASSERT_TRUE(wait_for("window.refused"));
  EXPECT_EQ(js("return window.refused;"), "Command plugin:window|set_fullscreen not allowed by ACL");
  // After a refused request, the player keeps its place and gets no class, and no change event
  // fires.
  EXPECT_EQ(placement(), before);
  EXPECT_EQ(js("return [document.fullscreenElement, document.getElementById('player').className, events.length];"),
            (Json{nullptr, "", 0}));
}

// F11 during element fullscreen first ends the element fullscreen, and the window then leaves
// fullscreen too.
TEST_F(FullscreenTest, F11LeavesElementFullscreenFirst) {
  enter_with_click();
  press_key(GDK_KEY_F11);
  ASSERT_TRUE(wait_for("document.fullscreenElement === null"));
  ASSERT_TRUE(run_until([&] { return !is_fullscreen(); }, 5s));
}

// Requesting a second element while one is fullscreen sends the first back into #outer without its
// class. When the second exits, it returns before the player.
TEST_F(FullscreenTest, SecondElementReplacesTheFirstWhichGoesBack) {
  enter_with_click();
  EXPECT_EQ(js("await document.getElementById('before').requestFullscreen();"
               " const p = document.getElementById('player');"
               " return [document.fullscreenElement.id, p.parentNode.id, p.className];"),
            (Json{"before", "outer", ""}));
  EXPECT_EQ(js("await document.exitFullscreen(); const b = document.getElementById('before');"
               " return [b.parentNode.id, b.nextElementSibling.id];"),
            (Json{"outer", "player"}));
}

}  // namespace
}  // namespace velto::test
