// The style injector, with and without a policy that forbids inline styles.
#include "engine_fixture.h"

namespace velto::test {
namespace {

// Tests __VELTO_INJECT_STYLE__, which adds CSS under an id and returns what it created. On an
// ordinary page it yields one style element in head per id. Under a policy that forbids inline
// style elements it yields a CSSStyleSheet adopted by the document, unless the CSS contains an
// @import rule. strict_page serves that policy while still allowing inline and eval'd script, so
// the engine's scripts and the js() calls keep running.
class StyleInjectorTest : public EngineTest {
 protected:
  void strict_page() {
    // style-src 'self' blocks inline style elements; the script-src part keeps script working.
    route("/", "text/html", "<p id=x>styled</p>",
          {{"Content-Security-Policy", "style-src 'self'; script-src 'self' 'unsafe-inline' 'unsafe-eval'"}});
    ASSERT_TRUE(load("/"));
  }
};

TEST_F(StyleInjectorTest, SameIdTwiceAddsOneElement) {
  html("/", "<p id=x>styled</p>");
  ASSERT_TRUE(load("/"));
  // The second call with the same id returns the first element unchanged, so the first CSS, rgb(1,
  // 2, 3), stays in effect.
  EXPECT_EQ(js("const a = __VELTO_INJECT_STYLE__('#x{color: rgb(1, 2, 3)}', 'velto-test-style');"
               " const b = __VELTO_INJECT_STYLE__('#x{color: rgb(9, 9, 9)}', 'velto-test-style');"
               " return [a === b, a.tagName, document.querySelectorAll('#velto-test-style').length,"
               " getComputedStyle(document.getElementById('x')).color, a.parentNode === document.head];"),
            (Json{true, "STYLE", 1, "rgb(1, 2, 3)", true}));
}

TEST_F(StyleInjectorTest, BlockedStyleElementsFallBackToConstructedSheets) {
  strict_page();
  // The bundle's own content style arrived as a constructed sheet.
  EXPECT_EQ(js("return [document.getElementById('velto-content-style'),"
               " document.adoptedStyleSheets.some(s => Array.from(s.cssRules).some(r => r.cssText.includes('-webkit-scrollbar')))];"),
            (Json{nullptr, true}));
  // Same id, same sheet: the second call neither replaces it nor leaves an element behind.
  EXPECT_EQ(js("const a = __VELTO_INJECT_STYLE__('#x{color: rgb(1, 2, 3)}', 'velto-test-style');"
               " const b = __VELTO_INJECT_STYLE__('#x{color: rgb(9, 9, 9)}', 'velto-test-style');"
               " return [a instanceof CSSStyleSheet, a === b, document.getElementById('velto-test-style'),"
               " getComputedStyle(document.getElementById('x')).color];"),
            (Json{true, true, nullptr, "rgb(1, 2, 3)"}));
  // A sheet the page dropped from its adopted list is forgotten and added anew.
  EXPECT_EQ(js("const a = __VELTO_INJECT_STYLE__('#x{color: rgb(1, 2, 3)}', 'velto-test-style');"
               " document.adoptedStyleSheets = document.adoptedStyleSheets.filter(s => s !== a);"
               " const c = __VELTO_INJECT_STYLE__('#x{color: rgb(4, 5, 6)}', 'velto-test-style');"
               " return [c !== a, getComputedStyle(document.getElementById('x')).color];"),
            (Json{true, "rgb(4, 5, 6)"}));
}

TEST_F(StyleInjectorTest, ImportRulesAreRecognisedHoweverSpelled) {
  strict_page();
  // Under the policy, CSS with an import keeps the (blocked) element; other CSS becomes a sheet.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"@import url(a.css); p{}", true},
      {"@IMPORT 'a.css';", true},
      {"@\\69mport 'a.css';", true},
      {"@\\49 MPORT 'a.css';", true},
      {"@imp\\ort 'a.css';", true},
      {"p{} @media print{ @import 'late.css'; }", true},
      {"/* @import 'a.css'; */ p{}", false},
      {"p::after{content:'@import'}", false},
      {"p::after{content:\"x\\\" @import\"}", false},
      {"@importer{} p{}", false},
      {"@media print{p{color:red}}", false},
      {"p{} /* unclosed @import", false},
  };
  for (const auto& [css, has_import] : cases) {
    // A sheet result means no import was seen; CSS with an import goes the element route instead.
    EXPECT_EQ(js("const r = __VELTO_INJECT_STYLE__(" + Json(css).dump() + "); return r instanceof CSSStyleSheet;"), !has_import)
        << css;
  }
}

}  // namespace
}  // namespace velto::test
