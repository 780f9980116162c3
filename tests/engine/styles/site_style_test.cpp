// Per-site styles and the drag strip's style.
#include "engine_fixture.h"

namespace velto::test {
namespace {

// Checks the per-site stylesheet the engine injects as #velto-content-style, and the drag-strip
// style added when window decorations are hidden. Pages are loaded under chosen addresses with
// load_html, and the injected text is searched for a marker from each service's rules. The root
// scroll bar rule is expected on every site.
class SiteStyleTest : public EngineTest {
 protected:
  // Returns the stylesheet text, or null when the element is absent.
  Json content_style() {
    return js("const s = document.getElementById('velto-content-style'); return s ? s.textContent : null;");
  }
};

TEST_F(SiteStyleTest, ServicesMatchTheirHostsAndSubdomainsOnly) {
  // A service matches its host and subdomains, but not a host that merely ends with the same
  // letters. The needle '{' stands for any rule at all, showing that the global style is present
  // on an unknown site.
  const std::vector<std::tuple<std::string, std::string, bool>> cases = {
      {"https://www.youtube.com/watch", "#masthead-ad", true},
      {"https://music.youtube.com/", "#masthead-ad", true},
      {"https://notyoutube.com/", "#masthead-ad", false},
      {"https://x.com/home", "quick_promote_web", true},
      {"https://mobile.twitter.com/", "quick_promote_web", true},
      {"https://wx.qq.com/", ".download_entry", true},
      {"https://example.com/", "{", true},  // the global style is everywhere
      {"https://example.com/", "masthead", false},
  };
  for (const auto& [address, needle, present] : cases) {
    ASSERT_TRUE(load_html("<p>site</p>", address));
    Json css = content_style();
    ASSERT_TRUE(css.is_string()) << address;
    EXPECT_EQ(css.get<std::string>().find(needle) != std::string::npos, present) << address << " " << needle;
    EXPECT_NE(css.get<std::string>().find("html::-webkit-scrollbar{display:none !important;}"), std::string::npos);
  }
}

TEST_F(SiteStyleTest, GlobalStyleHidesOnlyTheRootScrollBar) {
  html("/", "<div style='height:4000px'>tall</div>");
  ASSERT_TRUE(load("/"));
  // Hiding the root scroll bar must not stop scrolling: the page is taller than the viewport, and
  // scrollTo still reaches 500.
  EXPECT_EQ(js("return document.documentElement.scrollHeight > innerHeight;"), true);
  js("scrollTo(0, 500);");
  EXPECT_EQ(js("return scrollY;"), 500);
}

TEST_F(SiteStyleTest, ImmersiveHeaderGetsOnlyTheDragStripStyleOnLinux) {
  config()["hide_window_decorations"] = true;
  ASSERT_TRUE(load_html("<p>yt</p>", "https://www.youtube.com/"));
  Json css = js("return document.getElementById('velto-top-padding-style').textContent;");
  ASSERT_TRUE(css.is_string());
  // The strip style carries the drag region but no header rule for the site.
  EXPECT_NE(css.get<std::string>().find("-webkit-app-region:drag"), std::string::npos);
  EXPECT_EQ(css.get<std::string>().find("ytd-masthead"), std::string::npos);
  // The strip element must be fixed, 20px high and stacked above page content.
  EXPECT_EQ(js("const s = getComputedStyle(document.getElementById('velto-top-dom'));"
               " return [s.position, s.height, s.zIndex, s.cursor];"),
            (Json{"fixed", "20px", "99999", "grab"}));
}

TEST_F(SiteStyleTest, NoTopStyleWithOrdinaryDecorations) {
  ASSERT_TRUE(load_html("<p>yt</p>", "https://www.youtube.com/"));
  // Without hide_window_decorations, no top style element is created at all.
  EXPECT_EQ(js("return document.getElementById('velto-top-padding-style');"), nullptr);
}

}  // namespace
}  // namespace velto::test
