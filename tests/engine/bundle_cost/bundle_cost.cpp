// What the page-script bundle costs a large page: DOMContentLoaded of a page
// with 20,000 elements, with and without the bundle, runs interleaved so
// drift hits both sides alike.  Prints medians and their ratio.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine_fixture.h"

namespace velto::test {
namespace {

// Counts 3 elements per section (section, h2, ul) and 2 per item (li, a), with up to six items, so
// a full section is 15; for 20000 it makes 1333 full sections (19995) and a last one with a single
// item, giving exactly 20000 before html, head, title and body are added.
std::string large_page(int elements) {
  std::string body;
  // The 48 bytes per element only size the reservation and do not limit the output.
  body.reserve(static_cast<size_t>(elements) * 48);
  int made = 0;
  for (int section = 0; made < elements; ++section) {
    body += "<section><h2>Section " + std::to_string(section) + "</h2><ul>";
    made += 3;
    for (int i = 0; i < 6 && made < elements; ++i, made += 2) {
      body += "<li><a href='/item/" + std::to_string(section * 10 + i) + "'>item</a></li>";
    }
    body += "</ul></section>";
  }
  return "<!doctype html><html><head><title>large</title></head><body>" + body + "</body></html>";
}

// Takes the vector by value so sorting leaves the caller's copy untouched; for an even count it
// returns the upper of the two middle values, not their mean.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

class BundleCost : public EngineTest {
 protected:
  // Returns DOMContentLoaded end minus responseStart in milliseconds, so time before the first
  // response byte is left out, and stores the page's element count; -1 marks a failed load or a
  // non-array result.
  double measure_once() {
    if (!load("/")) return -1;
    Json t = js("const n = performance.getEntriesByType('navigation')[0];"
                " return [n.domContentLoadedEventEnd - n.responseStart, document.getElementsByTagName('*').length];");
    if (!t.is_array()) return -1;
    element_count_ = t[1].get<int>();
    return t[0].get<double>();
  }
  int element_count_ = 0;
};

TEST_F(BundleCost, DomContentLoadedWithAndWithoutTheBundle) {
  // VELTO_BENCH_RUNS overrides the default of 15 runs and is parsed with atoi.
  const int runs = std::getenv("VELTO_BENCH_RUNS") ? std::atoi(std::getenv("VELTO_BENCH_RUNS")) : 15;
  html("/", large_page(20000));
  std::vector<double> bare, bundled;
  // The result of this first load is discarded.
  measure_once();  // warm the engine and the caches
  for (int i = 0; i < runs; ++i) {
    // Each iteration measures bare and then bundled, so the two sides alternate and slow drift
    // affects both alike.
    use_scripts({});
    use_shell(false);
    bare.push_back(measure_once());
    use_scripts({"shared_helpers.js", "auth.js", "subframe_bridge.js", "style_injector.js", "toast.js",
                 "fullscreen.js", "event.js", "site_style.js", "theme.js", "product_inject.js"});
    use_shell(true);
    bundled.push_back(measure_once());
  }
  // A -1 from any run fails the test instead of skewing a median.
  ASSERT_TRUE(std::none_of(bare.begin(), bare.end(), [](double v) { return v < 0; }));
  ASSERT_TRUE(std::none_of(bundled.begin(), bundled.end(), [](double v) { return v < 0; }));
  double without = median(bare);
  double with = median(bundled);
  std::printf("page scripts: DOMContentLoaded of a %d-element page, median of %d runs\n", element_count_, runs);
  std::printf("  without bundle  %8.2f ms\n", without);
  std::printf("  with bundle     %8.2f ms\n", with);
  // A bare median of zero or less prints 0.0 instead of dividing by it.
  std::printf("  with/without    %8.3f (lower is better; 1.0 = the scripts cost nothing)\n", without > 0 ? with / without : 0.0);
}

}  // namespace
}  // namespace velto::test
