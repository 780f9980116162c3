// The find bar: which text is searched, how matches are counted and
// highlighted (named highlights and marks), stepping with real keys, and
// following page changes while open.
#include "engine_fixture.h"
#include "page_scripts/page_scripts.h"

namespace velto::test {
namespace {

// Hides the engine's named-highlight support so the script falls back to
// wrapping matches in marks; the script checks support at each search.
constexpr const char* kHideHighlights = "window.Highlight = undefined;";

// Fixture for the find tests: turns find on before each test, and its helpers read the script's
// state, the panel's counter and status, and match counts through window.veltoFind.
class FindTest : public EngineTest {
 protected:
  // Calls the base SetUp first so the config exists. Tests that need find off overwrite the flag
  // in their own body, which runs before load().
  void SetUp() override {
    EngineTest::SetUp();
    config()["enable_find"] = true;
  }

  void TearDown() override {
    // The dark-theme preference is set on GTK's default settings object, which the whole process
    // shares. It is reset here so that PanelStylesFollowTheSystemTheme cannot leave later tests in
    // dark mode.
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", FALSE, nullptr);
    EngineTest::TearDown();
  }

  Json state() { return js("return window.veltoFind.getState();"); }
  // Reads the counter text, such as "1/3", from the panel. The script returns null when no panel
  // or counter element exists.
  std::string counter() {
    return js("const c = document.querySelector('#velto-find-panel [data-velto-find-counter]');"
              " return c ? c.textContent : null;")
        .get<std::string>();
  }
  std::string status() {
    return js("return document.querySelector('#velto-find-panel [data-velto-find-status]').textContent;")
        .get<std::string>();
  }
  // Json(query).dump() turns the query into a quoted, escaped JS string literal. For example, aa
  // becomes "aa", giving search("aa").
  int match_count(const std::string& query) {
    return js("return window.veltoFind.search(" + Json(query).dump() + ").matchCount;").get<int>();
  }
  // Sends one key press per char, using the keyval GDK gives for that character. This is how a
  // user would type into the focused find field.
  void type_text(const std::string& text) {
    for (char c : text) press_key(gdk_unicode_to_keyval(static_cast<guint32>(c)));
  }
};

// With enable_find false, the script is still injected but only reports itself disabled. open()
// stays closed, search() finds nothing, the shortcut maps to an empty action, and Ctrl+F draws no
// panel.
TEST_F(FindTest, DisabledFindOnlyReportsAndIgnoresKeys) {
  config()["enable_find"] = false;
  use_scripts({"find.js"});  // injected anyway, as an older builder might
  html("/", "<p>needle needle</p>");
  ASSERT_TRUE(load("/"));
  Json opened = js("return window.veltoFind.open();");
  EXPECT_EQ(opened["enabled"], false);
  EXPECT_EQ(opened["isOpen"], false);
  EXPECT_EQ(js("return window.veltoFind.search('needle').matchCount;"), 0);
  EXPECT_EQ(js("return window.veltoFind.getFindShortcutAction({key: 'f', ctrlKey: true});"), "");
  press_key(GDK_KEY_f, GDK_CONTROL_MASK);
  // Absence cannot be waited for, so this gives the key a fixed time to reach the page before
  // checking that no panel was created.
  pump(200ms);
  EXPECT_EQ(js("return document.getElementById('velto-find-panel');"), nullptr);
}

// With find off and no find script in the bundle, window.veltoFind must still exist while the page
// is parsing. Every call on it returns the same "off" state object.
TEST_F(FindTest, WithFindOffThePageStillGetsAnObjectThatSaysSo) {
  config()["enable_find"] = false;  // the builder's bundle: no find panel script
  // The page asks during parsing, before anything else could have set it up.
  html("/", "<p>needle needle</p><script>"
            "window.asked = [typeof window.veltoFind, window.veltoFind.open(), window.veltoFind.search('needle')];"
            "window.keys = []; document.addEventListener('keydown', e => keys.push(e.key + ':' + e.defaultPrevented));"
            "</script>");
  ASSERT_TRUE(load("/"));
  // The state each call must return when find is off: disabled, closed, empty query, no matches,
  // an activeIndex of -1 for "no active match", and not truncated.
  const Json off = {{"enabled", false}, {"isOpen", false}, {"query", ""},
                    {"matchCount", 0},  {"activeIndex", -1}, {"truncated", false}};
  // window.asked was filled during parsing, so this proves that typeof gave "object" and that both
  // open() and search() already returned the off state.
  EXPECT_EQ(js("return window.asked;"), (Json{"object", off, off}));
  for (const char* call : {"open()", "close()", "next()", "previous()", "search('needle')", "getState()"}) {
    // Each method is checked in turn; the streamed call names the failing one in the assertion
    // message.
    EXPECT_EQ(js(std::string("return window.veltoFind.") + call + ";"), off) << call;
  }
  EXPECT_EQ(js("return window.veltoFind.getFindShortcutAction({key: 'f', ctrlKey: true});"), "");
  // The control-key shortcut reaches the page untouched, and nothing is drawn.
  press_key(GDK_KEY_f, GDK_CONTROL_MASK);
  // The page's keydown listener records key:defaultPrevented. "f:false" means Ctrl+F reached the
  // page and nothing called preventDefault on it.
  ASSERT_TRUE(wait_for("keys.includes('f:false')")) << js("return keys;").dump();
  // Checks that there is no panel, no style element and no marks, and that __VELTO_FIND_SCRIPT__
  // is not true.
  EXPECT_EQ(js("return [document.getElementById('velto-find-panel'), document.getElementById('velto-find-style'),"
               " document.querySelectorAll('mark').length, window.__VELTO_FIND_SCRIPT__ === true];"),
            (Json{nullptr, nullptr, 0, false}));
}

// The page puts "needle" in many kinds of element: form controls, script, style, noscript, hidden
// and aria-hidden subtrees, and editable content. The exact count fixes which text nodes the
// script walks, so any change to its node filter shows up here.
TEST_F(FindTest, SearchesOnlyVisibleTextOfThePage) {
  html("/",
       "<p>needle in a paragraph</p>"
       "<div style='display:none'>needle hidden by style is still searched</div>"
       "<input value='needle'><textarea>needle</textarea>"
       "<select><option>needle</option></select>"
       "<script>var s = 'needle';</script><style>/* needle */</style><noscript>needle</noscript>"
       "<div aria-hidden='true'><span>needle</span></div>"
       "<div hidden>needle</div>"
       "<div contenteditable='true'><b>needle</b></div>"
       "<div aria-hidden='false'>needle</div>");
  ASSERT_TRUE(load("/"));
  EXPECT_EQ(match_count("needle"), 3);
  // Opening the panel puts the query into its own field; that text is not
  // a match either.
  js("window.veltoFind.open();");
  // The count stays at 3 after opening even though the panel's field now holds text, so the
  // panel's own input is excluded from the walk.
  EXPECT_EQ(match_count("needle"), 3);
}

// Matching is case-insensitive, does not overlap, and stays inside one text node. An empty query
// yields no matches.
TEST_F(FindTest, CountsMatchesCaseInsensitivelyWithoutOverlapOrSpanning) {
  // In JS, U+0130 lower-cases to two code units, so the lower-cased text is one unit longer than
  // the node's own text. The search must map offsets back to the node.
  html("/", "<p id=a>aaaa</p><p>Lumen YARD lumen</p><p>half<b>way</b></p><p>\u0130stanbul</p>");
  ASSERT_TRUE(load("/"));
  struct Case {
    const char* query;
    int count;
  };
  // Worked counts: "aa" in "aaaa" resumes after each match, giving offsets 0 and 2, so 2. "a"
  // gives 4 from aaaa, 1 from YARD, 2 from half/way and 1 from İstanbul, so 8. "halfway" is split
  // between a text node and <b>, so it gives 0.
  for (const Case& c : {Case{"aa", 2}, Case{"a", 8}, Case{"LUMEN", 2}, Case{"yard", 1}, Case{"halfway", 0},
                        Case{"way", 1}, Case{"stanbul", 1}, Case{"", 0}}) {
    EXPECT_EQ(match_count(c.query), c.count) << c.query;
  }
  // A letter that grows when lower-cased still yields a range inside its node.
  Json r = js("window.veltoFind.search('stanbul');"
              "const h = CSS.highlights.get('velto-find-match'); const range = [...h][0];"
              "return range.toString();");
  EXPECT_EQ(r, "stanbul");
}

// Builds 1200 paragraphs with two "word" each, 2400 matches in all. The search must stop at 1000
// and report that it was truncated.
TEST_F(FindTest, StopsAtOneThousandMatchesWithBothHighlightKinds) {
  std::string page = "<div id=text>";
  for (int i = 0; i < 1200; ++i) page += "<p>word " + std::to_string(i) + " word</p>";
  page += "</div>";
  html("/", page);
  ASSERT_TRUE(load("/"));
  // The markup is saved here so that, after close, it can prove that every mark was removed and
  // the original text restored exactly.
  const std::string before = js("return document.getElementById('text').innerHTML;").get<std::string>();
  js("window.veltoFind.open();");

  Json s = js("return window.veltoFind.search('word');");
  EXPECT_EQ(s["matchCount"], 1000);
  EXPECT_EQ(s["truncated"], true);
  EXPECT_EQ(s["activeIndex"], 0);
  // The trailing "+" in the counter shows that the count was cut off at the limit.
  EXPECT_EQ(counter(), "1/1000+");
  // With named highlights available, the matches go into two highlights, 1000 ranges for all
  // matches and 1 for the active one, and the DOM gets no marks.
  EXPECT_EQ(js("return CSS.highlights.get('velto-find-match').size;"), 1000);
  EXPECT_EQ(js("return CSS.highlights.get('velto-find-active').size;"), 1);
  EXPECT_EQ(js("return document.querySelectorAll('mark').length;"), 0);

  js(kHideHighlights);
  s = js("return window.veltoFind.search('word');");
  EXPECT_EQ(s["matchCount"], 1000);
  // Once the script falls back to marks, the named highlight from the previous search is removed,
  // so the two kinds never show together.
  EXPECT_EQ(js("return CSS.highlights.has('velto-find-match');"), false);
  EXPECT_EQ(js("return document.querySelectorAll('mark[data-velto-find]').length;"), 1000);
  EXPECT_EQ(js("return [...document.querySelectorAll('mark[data-velto-find-active]')].map(m => m.textContent);"),
            Json::array({"word"}));
  // The 1000th match is the second word of the 500th paragraph; nothing after it is wrapped.
  EXPECT_EQ(js("return document.querySelectorAll('#text p')[499].querySelectorAll('mark').length;"), 2);
  EXPECT_EQ(js("return document.querySelectorAll('#text p')[500].querySelectorAll('mark').length;"), 0);

  s = js("return window.veltoFind.close();");
  EXPECT_EQ(s["matchCount"], 0);
  EXPECT_EQ(js("return document.getElementById('text').innerHTML;"), before);
  // A single child node means the split text nodes were merged back into one, not just that the
  // markup looks the same.
  EXPECT_EQ(js("return document.querySelector('#text p').childNodes.length;"), 1);
}

// Walks the panel with real keys: Ctrl+F opens and focuses it, typing searches, Return and Ctrl+G
// step forward or back with wrap-around, and Escape closes.
TEST_F(FindTest, KeysOpenStepWrapAndClose) {
  html("/", "<p>one match</p><p>two match</p><p>three match</p>");
  ASSERT_TRUE(load("/"));

  press_key(GDK_KEY_f, GDK_CONTROL_MASK);
  ASSERT_TRUE(wait_for("document.activeElement && document.activeElement.closest('#velto-find-panel')"));
  EXPECT_EQ(js("return document.getElementById('velto-find-panel').dataset.visible;"), "true");
  type_text("match");
  // The typed search runs after a delay, so this waits for the count instead of checking it at
  // once.
  ASSERT_TRUE(wait_for("window.veltoFind.getState().matchCount === 3"));
  EXPECT_EQ(counter(), "1/3");

  struct Step {
    guint key;
    GdkModifierType mods;
    const char* counter;
  };
  const auto shift = GDK_SHIFT_MASK;
  const auto ctrl = GDK_CONTROL_MASK;
  // Trace from 1/3: Return gives 2/3, then 3/3, then wraps to 1/3. Shift+Return wraps back to 3/3.
  // Ctrl+G wraps forward to 1/3. Ctrl+Shift+G, which arrives as keyval G, goes back to 3/3.
  // Ctrl+Alt+G is ignored and stays at 3/3.
  for (const Step& s : {Step{GDK_KEY_Return, GdkModifierType(0), "2/3"}, Step{GDK_KEY_Return, GdkModifierType(0), "3/3"},
                        Step{GDK_KEY_Return, GdkModifierType(0), "1/3"}, Step{GDK_KEY_Return, shift, "3/3"},
                        Step{GDK_KEY_g, ctrl, "1/3"}, Step{GDK_KEY_G, GdkModifierType(ctrl | shift), "3/3"},
                        Step{GDK_KEY_g, GdkModifierType(ctrl | GDK_MOD1_MASK), "3/3"}}) {
    press_key(s.key, s.mods);
    // A short pump lets each key event reach the page before the counter is read.
    pump(50ms);
    EXPECT_EQ(counter(), s.counter) << "after key " << gdk_keyval_name(s.key) << " mods " << s.mods;
  }

  press_key(GDK_KEY_Escape);
  ASSERT_TRUE(wait_for("!window.veltoFind.getState().isOpen"));
  EXPECT_EQ(js("return document.getElementById('velto-find-panel').hasAttribute('data-visible');"), false);
  EXPECT_EQ(js("return CSS.highlights.has('velto-find-match');"), false);
  // The panel stays in the DOM while hidden, so the counter can still be read, and it shows 0/0.
  EXPECT_EQ(counter(), "0/0");

  // Reopening finds the same text again.
  press_key(GDK_KEY_f, GDK_CONTROL_MASK);
  ASSERT_TRUE(wait_for("window.veltoFind.getState().matchCount === 3"));
  EXPECT_EQ(counter(), "1/3");
  // Reopening keeps the field's last text and searches it again.
  EXPECT_EQ(js("return document.querySelector('#velto-find-panel input').value;"), "match");
}

// An input event only schedules the search. Calling next() before that search runs must first
// search the field's text and then step, taking activeIndex from 0 to 1 of 4.
TEST_F(FindTest, SteppingBeforeTheDelayedSearchStartsFromTheFieldText) {
  html("/", "<p>x1 x2 x3 x4</p>");
  ASSERT_TRUE(load("/"));
  js("window.veltoFind.open();");
  // Typing starts a delayed search; stepping at once searches first, then moves.
  Json next = js("const f = document.querySelector('#velto-find-panel input');"
                 "f.value = 'x'; f.dispatchEvent(new Event('input'));"
                 "return window.veltoFind.next();");
  EXPECT_EQ(next["matchCount"], 4);
  EXPECT_EQ(next["activeIndex"], 1);
  // Closes, clears the field and runs an empty search, so the second half starts with no query.
  js("window.veltoFind.close(); const f = document.querySelector('#velto-find-panel input'); f.value = '';"
     "window.veltoFind.search(''); window.veltoFind.open();");
  Json previous = js("const f = document.querySelector('#velto-find-panel input');"
                     "f.value = 'x'; f.dispatchEvent(new Event('input'));"
                     "return window.veltoFind.previous();");
  // previous() searches "x" first (active 0) and then wraps backward to the last of 4 matches,
  // index 3.
  EXPECT_EQ(previous["activeIndex"], 3);
}

// With marks in use, stepping moves the data-velto-find-active attribute from one mark to the
// next, and it wraps from the last back to the first.
TEST_F(FindTest, StepsMoveTheActiveMarkWhenMarksAreUsed) {
  add_script(kHideHighlights);
  html("/", "<p>cat</p><p>cat</p>");
  ASSERT_TRUE(load("/"));
  js("window.veltoFind.open(); window.veltoFind.search('cat');");
  // Returns the index of the paragraph holding the active mark. If no mark is active,
  // indexOf(null) gives -1.
  auto active_paragraph = [&] {
    return js("const m = document.querySelector('mark[data-velto-find-active]');"
              " return [...document.querySelectorAll('p')].indexOf(m && m.parentElement);");
  };
  EXPECT_EQ(active_paragraph(), 0);
  js("window.veltoFind.next();");
  EXPECT_EQ(active_paragraph(), 1);
  EXPECT_EQ(js("return document.querySelectorAll('mark[data-velto-find-active]').length;"), 1);
  js("window.veltoFind.next();");
  EXPECT_EQ(active_paragraph(), 0);
}

// While the panel is open, DOM changes start a new search. The new search resets the active match
// to the first one.
TEST_F(FindTest, SearchesAgainAfterThePageChangesWhileOpen) {
  html("/", "<div id=list><p>apple</p><p>apple</p></div>");
  ASSERT_TRUE(load("/"));
  js("window.veltoFind.open(); window.veltoFind.search('apple'); window.veltoFind.next();");
  EXPECT_EQ(state()["activeIndex"], 1);
  js("const p = document.createElement('p'); p.textContent = 'apple pie'; document.getElementById('list').appendChild(p);");
  ASSERT_TRUE(wait_for("window.veltoFind.getState().matchCount === 3"));
  // The active index was 1 before the change. The fresh search starts again at 0.
  EXPECT_EQ(state()["activeIndex"], 0);
  EXPECT_EQ(counter(), "1/3");

  // Text edits are followed too; with marks in place the script's own
  // wrapping must not set off another search.
  js(kHideHighlights);
  js("window.veltoFind.search('apple');");
  js("document.querySelector('#list p').textContent = 'banana';");
  ASSERT_TRUE(wait_for("window.veltoFind.getState().matchCount === 2"));
  // The observer starts counting only after the search has settled. If the script's own wrapping
  // set off another search, the re-wrap would add childList mutations and the count would rise
  // above 0.
  js("window.__searches = 0;"
     "new MutationObserver(() => { window.__searches += 1; }).observe(document.body, {childList: true, subtree: true});");
  pump(400ms);
  EXPECT_EQ(js("return window.__searches;"), 0);

  // Once closed, changes are no longer followed.
  js("window.veltoFind.close(); const p = document.createElement('p'); p.textContent = 'apple';"
     "document.getElementById('list').appendChild(p);");
  pump(300ms);
  // Closing stops the following: the appended "apple" is not counted and the state keeps 0
  // matches.
  EXPECT_EQ(state()["matchCount"], 0);
}

// What the user sees: the highlight colours painted under each match, also
// after a later search replaced the first one, and without the panel open.
TEST_F(FindTest, HighlightsArePaintedAfterEverySearch) {
  // The two "...." runs in 40px monospace give wide, separate boxes. Each sample point falls
  // inside one match, so the result lists the first and then the second match.
  html("/", "<body style='margin:0;background:#fff'><p style='font:40px monospace;margin:100px 20px'>"
            "go.... on.... up</p></body>");
  ASSERT_TRUE(load("/"));
  // Samples the page just above the dots, inside each match's box (marks
  // add no padding, so the boxes stay where they are).
  const Json points = js(
      "const t = document.querySelector('p').firstChild; const out = [];"
      "for (const at of [2, 8]) { const r = document.createRange(); r.setStart(t, at); r.setEnd(t, at + 4);"
      "  const b = r.getBoundingClientRect(); out.push([b.left + b.width / 2, b.top + 4]); }"
      "return out;");
  // Takes an asynchronous snapshot of the visible view, waits up to 5s for it, and classifies the
  // pixel at each point. An empty list means the points or the snapshot were missing.
  auto colours = [&] {
    std::vector<std::string> kinds;
    if (!points.is_array()) return kinds;
    struct Shot {
      // Filled by the callback. done lets run_until stop as soon as the snapshot arrives, whether
      // it succeeded or not.
      cairo_surface_t* surface = nullptr;
      bool done = false;
    } shot;
    webkit_web_view_get_snapshot(view(), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                                 +[](GObject* source, GAsyncResult* result, gpointer data) {
                                   auto* s = static_cast<Shot*>(data);
                                   s->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
                                   s->done = true;
                                 },
                                 &shot);
    run_until([&] { return shot.done; }, 5s);
    if (shot.surface == nullptr) return kinds;
    // cairo requires a flush before the surface's pixel data is read directly.
    cairo_surface_flush(shot.surface);
    const unsigned char* data = cairo_image_surface_get_data(shot.surface);
    const int stride = cairo_image_surface_get_stride(shot.surface);
    for (const auto& p : points) {
      const int x = static_cast<int>(p[0].get<double>());
      const int y = static_cast<int>(p[1].get<double>());
      // Pixels are 4 bytes each and rows are stride bytes apart. For example, x=100, y=50 reads at
      // 50*stride+400.
      const unsigned char* px = data + y * stride + x * 4;  // B, G, R, A in memory
      const int b = px[0], g = px[1], r = px[2];
      // The thresholds sort colours: near-white is "none", high red and green with low blue is
      // "match", and high red with middling green and little blue is "active". Anything else is
      // reported with its RGB so a failure shows the colour.
      if (r > 240 && g > 240 && b > 240) kinds.push_back("none");
      else if (r > 230 && g > 195 && b < 160) kinds.push_back("match");
      else if (r > 230 && g > 120 && g < 190 && b < 80) kinds.push_back("active");
      else kinds.push_back("other " + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b));
    }
    // The surface from snapshot_finish belongs to the caller and is released once the pixels have
    // been read.
    cairo_surface_destroy(shot.surface);
    return kinds;
  };
  using Kinds = std::vector<std::string>;
  // The engine paints in its own time: look again until the expected
  // colours show or the deadline passes.
  auto painted = [&](const Kinds& expected) {
    Kinds seen;
    run_until([&] {
      seen = colours();
      return seen == expected;
    }, 3s);
    return seen;
  };
  // A search without the panel open must still paint the first match as active and the second as a
  // plain match.
  js("window.veltoFind.search('....');");  // panel never opened
  EXPECT_EQ(painted(Kinds{"active", "match"}), (Kinds{"active", "match"}));
  js("window.veltoFind.open();");  // searches the field's text again
  EXPECT_EQ(painted(Kinds{"active", "match"}), (Kinds{"active", "match"}));
  js("window.veltoFind.next();");
  EXPECT_EQ(painted(Kinds{"match", "active"}), (Kinds{"match", "active"}));
  js("window.veltoFind.search('....');");  // a later search, as after a page change
  EXPECT_EQ(painted(Kinds{"active", "match"}), (Kinds{"active", "match"}));
  js("window.veltoFind.close();");
  // After close, both points are plain white again, so both highlights were removed.
  EXPECT_EQ(painted(Kinds{"none", "none"}), (Kinds{"none", "none"}));
  js(kHideHighlights);
  js("window.veltoFind.search('....');");
  // With marks instead of named highlights, the same colours must be painted.
  EXPECT_EQ(painted(Kinds{"active", "match"}), (Kinds{"active", "match"}));
}

// Checks the panel's structure: it is a child of body with role search, and its children are the
// field, the counter, three buttons and an empty status span, in that order.
TEST_F(FindTest, PanelLayoutAndStatus) {
  html("/", "<p>text</p>");
  ASSERT_TRUE(load("/"));
  js("window.veltoFind.open();");
  Json layout = js(
      "const p = document.getElementById('velto-find-panel');"
      "return {parent: p.parentElement.tagName, role: p.getAttribute('role'), label: p.getAttribute('aria-label'),"
      " children: [...p.children].map(c => [c.tagName.toLowerCase(), c.getAttribute('type'), c.textContent,"
      "   c.getAttribute('title'), c.getAttribute('aria-label')]),"
      " field: (f => [f.placeholder, f.getAttribute('autocomplete'), f.spellcheck])(p.querySelector('input')),"
      " style: !!document.getElementById('velto-find-style')};");
  EXPECT_EQ(layout["parent"], "BODY");
  EXPECT_EQ(layout["role"], "search");
  EXPECT_EQ(layout["label"], "Find in page");
  EXPECT_EQ(layout["style"], true);
  Json expected = Json::array({
      Json::array({"input", "search", "", nullptr, "Find in page"}),
      Json::array({"span", nullptr, "0/0", nullptr, nullptr}),
      Json::array({"button", "button", "<", "Find Previous", "Find Previous"}),
      Json::array({"button", "button", ">", "Find Next", "Find Next"}),
      Json::array({"button", "button", "x", "Close Find", "Close Find"}),
      Json::array({"span", nullptr, "", nullptr, nullptr}),
  });
  EXPECT_EQ(layout["children"], expected);
  // The field shows "Find" as placeholder, with autocomplete off and spellcheck disabled.
  EXPECT_EQ(layout["field"], Json::array({"Find", "off", false}));

  js("window.veltoFind.search('absent');");
  EXPECT_EQ(counter(), "0/0");
  // A query with no match sets the status to "No results". A later query with matches clears it.
  EXPECT_EQ(status(), "No results");
  js("window.veltoFind.search('text');");
  EXPECT_EQ(status(), "");
  // The buttons step and close.
  ASSERT_TRUE(click_element("document.querySelector('#velto-find-panel button[title=\"Close Find\"]')"));
  ASSERT_TRUE(wait_for("!window.veltoFind.getState().isOpen"));
}

// The panel's look in both themes, read back as the engine computed it.
TEST_F(FindTest, PanelStylesFollowTheSystemTheme) {
  html("/", "<p>text</p>");
  // Reads the computed styles of the panel, field, counter, first button and status. The same
  // script runs in the light and the dark theme.
  const std::string read =
      "const p = document.getElementById('velto-find-panel'); const cs = getComputedStyle(p);"
      "const f = getComputedStyle(p.querySelector('input'));"
      "const c = getComputedStyle(p.querySelector('[data-velto-find-counter]'));"
      "const b = getComputedStyle(p.querySelector('button'));"
      "const s = getComputedStyle(p.querySelector('[data-velto-find-status]'));"
      "return {display: cs.display, position: cs.position, top: cs.top, right: cs.right, z: cs.zIndex,"
      " minWidth: cs.minWidth, radius: cs.borderTopLeftRadius, background: cs.backgroundColor, color: cs.color,"
      " border: cs.borderTopColor, shadow: cs.boxShadow, fieldBg: f.backgroundColor, fieldColor: f.color,"
      " fieldHeight: f.height, counterColor: c.color, counterMin: c.minWidth, buttonColor: b.color,"
      " buttonSize: b.width + 'x' + b.height, statusColor: s.color, statusPosition: s.position};";
  ASSERT_TRUE(load("/"));
  js("window.veltoFind.open();");
  Json light = js(read);
  EXPECT_EQ(light["display"], "flex");
  EXPECT_EQ(light["position"], "fixed");
  EXPECT_EQ(light["top"], "14px");
  EXPECT_EQ(light["right"], "14px");
  // The largest 32-bit signed integer.
  EXPECT_EQ(light["z"], "2147483647");
  EXPECT_EQ(light["minWidth"], "278px");
  EXPECT_EQ(light["radius"], "8px");
  EXPECT_EQ(light["background"], "rgba(255, 255, 255, 0.96)");
  EXPECT_EQ(light["color"], "rgb(31, 35, 40)");
  EXPECT_EQ(light["border"], "rgba(0, 0, 0, 0.14)");
  EXPECT_EQ(light["shadow"], "rgba(0, 0, 0, 0.18) 0px 10px 26px 0px");
  EXPECT_EQ(light["fieldBg"], "rgb(255, 255, 255)");
  EXPECT_EQ(light["fieldHeight"], "28px");
  EXPECT_EQ(light["counterColor"], "rgb(95, 107, 122)");
  EXPECT_EQ(light["counterMin"], "42px");
  EXPECT_EQ(light["buttonColor"], "rgb(48, 54, 61)");
  // The value is width + 'x' + height, so two 28px values give "28pxx28px".
  EXPECT_EQ(light["buttonSize"], "28pxx28px");
  EXPECT_EQ(light["statusColor"], "rgb(209, 36, 47)");
  EXPECT_EQ(light["statusPosition"], "absolute");

  // Switches GTK's dark preference and waits until the page's media query reports dark before
  // reading styles again. TearDown switches it back.
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
  ASSERT_TRUE(wait_for("matchMedia('(prefers-color-scheme: dark)').matches"));
  Json dark = js(read);
  EXPECT_EQ(dark["background"], "rgba(31, 35, 40, 0.94)");
  EXPECT_EQ(dark["color"], "rgb(240, 243, 246)");
  EXPECT_EQ(dark["border"], "rgba(255, 255, 255, 0.16)");
  EXPECT_EQ(dark["shadow"], "rgba(0, 0, 0, 0.36) 0px 10px 26px 0px");
  EXPECT_EQ(dark["fieldBg"], "rgba(255, 255, 255, 0.08)");
  EXPECT_EQ(dark["fieldColor"], "rgb(240, 243, 246)");
  EXPECT_EQ(dark["counterColor"], "rgb(183, 192, 204)");
  EXPECT_EQ(dark["buttonColor"], "rgb(240, 243, 246)");
  // The status colour is the same in both themes.
  EXPECT_EQ(dark["statusColor"], "rgb(209, 36, 47)");
}

// search() coerces its argument: null gives an empty query, 123 becomes "123" and matches once,
// and undefined finds nothing. The shortcut helper returns an empty action for null and for Ctrl+F
// combined with Alt or Shift.
TEST_F(FindTest, OddInputAndPagesThatFightBackNeverBreakIt) {
  html("/", "<p id=p>null 123 text</p>");
  ASSERT_TRUE(load("/"));
  EXPECT_EQ(js("return window.veltoFind.search(null).query;"), "");
  EXPECT_EQ(js("return window.veltoFind.search(123).matchCount;"), 1);
  EXPECT_EQ(js("return window.veltoFind.search(undefined).matchCount;"), 0);
  EXPECT_EQ(js("return window.veltoFind.getFindShortcutAction(null);"), "");
  EXPECT_EQ(js("return window.veltoFind.getFindShortcutAction({key: 'f', ctrlKey: true, altKey: true});"), "");
  EXPECT_EQ(js("return window.veltoFind.getFindShortcutAction({key: 'F', ctrlKey: true, shiftKey: true});"), "");

  // The page removes the panel and the marked text under the script.
  js(kHideHighlights);
  js("window.veltoFind.open(); window.veltoFind.search('text');");
  // The page removes both the panel and the paragraph holding the marks. close() must still report
  // closed, and open() must build exactly one new panel.
  js("document.getElementById('velto-find-panel').remove(); document.getElementById('p').remove();");
  EXPECT_EQ(js("return window.veltoFind.close().isOpen;"), false);
  Json reopened = js("return window.veltoFind.open();");
  EXPECT_EQ(reopened["isOpen"], true);
  EXPECT_EQ(js("return document.querySelectorAll('#velto-find-panel').length;"), 1);

  // A second run of the script in the same document changes nothing.
  js("window.__findBefore = window.veltoFind;");
  js(*velto::page_scripts::text("find.js"));
  EXPECT_EQ(js("return window.veltoFind === window.__findBefore;"), true);
}

}  // namespace
}  // namespace velto::test
