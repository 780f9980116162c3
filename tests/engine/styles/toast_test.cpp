// Download status toasts.
#include "engine_fixture.h"

namespace velto::test {
namespace {

// Checks the helper that pages get for download status toasts. Each veltoToast(html) call appends
// a box to the body whose style attribute is exactly kToastStyle and whose innerHTML is the
// argument. The box fades after three seconds and is removed after three and a half. Toasts are
// found by their z-index of 999999, and the second test shows the helper does not exist yet while
// the page's own inline scripts run.
constexpr const char* kToastStyle =
    "max-width:60%;min-width: 80px;padding:0 12px;height: 32px;color: rgb(255, 255, 255);line-height: 32px;"
    "text-align: center;border-radius: 8px;position: fixed; bottom:24px;right: 28px;z-index: 999999;"
    "background: rgba(0, 0, 0,.8);font-size: 13px;";

class ToastTest : public EngineTest {};

TEST_F(ToastTest, ToastsOverlapAndEachLeavesAfterThreeAndAHalfSeconds) {
  html("/", "<p>page</p>");
  ASSERT_TRUE(load("/"));
  // Native code calls it just like this.
  js("veltoToast(\"Download started\");");
  pump(1000ms);
  js("veltoToast(\"<b>Saved</b>\");");
  // Only elements with that z-index are counted, so the page's own paragraph is ignored.
  Json toasts = js("return Array.from(document.body.children).filter(e => e.style.zIndex === '999999')"
                   ".map(e => ({html: e.innerHTML, style: e.getAttribute('style'), rect: e.getBoundingClientRect().bottom}));");
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_EQ(toasts[0]["html"], "Download started");
  EXPECT_EQ(toasts[1]["html"], "<b>Saved</b>");
  EXPECT_EQ(toasts[0]["style"], kToastStyle);
  EXPECT_EQ(toasts[0]["rect"], toasts[1]["rect"]);  // they lie on top of each other
  // The first fades at 3 s and is gone at 3.5 s; the second is still there.
  ASSERT_TRUE(wait_for("Array.from(document.body.children).filter(e => e.style.zIndex === '999999').length === 1", 4s));
  // An empty opacity shows that the remaining toast has not started fading yet.
  EXPECT_EQ(js("const t = Array.from(document.body.children).find(e => e.style.zIndex === '999999');"
               " return [t.innerHTML, t.style.opacity];"),
            (Json{"<b>Saved</b>", ""}));
  // The second toast reaches opacity 0 three seconds after it was made. Its transition then runs
  // for half a second before removal.
  ASSERT_TRUE(wait_for("Array.from(document.body.children).some(e => e.style.zIndex === '999999' && e.style.opacity === '0')", 3s));
  EXPECT_EQ(js("const t = Array.from(document.body.children).find(e => e.style.zIndex === '999999');"
               " return t.style.transition;"),
            "transform 0.5s ease-in, opacity 0.5s ease-in");
  ASSERT_TRUE(wait_for("!Array.from(document.body.children).some(e => e.style.zIndex === '999999')", 2s));
}

TEST_F(ToastTest, DefinedOnlyOnceTheDocumentIsReady) {
  // This inline script runs during parsing, before the helper is defined.
  html("/", "<script>window.early = typeof veltoToast;</script><p>page</p>");
  ASSERT_TRUE(load("/"));
  EXPECT_EQ(js("return [window.early, typeof window.veltoToast];"), (Json{"undefined", "function"}));
}

}  // namespace
}  // namespace velto::test
