#include "app/window/script_bundle.h"

#include <algorithm>

#include "app/config/page_object.h"
#include "page_scripts/page_scripts.h"

namespace velto {

namespace {

bool always(const WindowConfig&) { return true; }
bool find_enabled(const WindowConfig& w) { return w.enable_find; }
// Without find, pages still find a window.veltoFind that says so.
bool find_disabled(const WindowConfig& w) { return !w.enable_find; }
// The page paints the title bar only when there is one to paint.
bool paints_title_bar(const WindowConfig& w) { return w.transparent_title_bar && !w.hide_title_bar; }

constexpr BundledScript kBundle[] = {
    {"shared_helpers.js", Frames::All, always},
    {"auth.js", Frames::All, always},
    {"subframe_bridge.js", Frames::All, always},
    {"style_injector.js", Frames::Main, always},
    {"find.js", Frames::Main, find_enabled},
    {"find_disabled.js", Frames::Main, find_disabled},
    {"toast.js", Frames::Main, always},
    {"fullscreen.js", Frames::Main, always},
    {"event.js", Frames::Main, always},
    {"site_style.js", Frames::Main, always},
    {"theme.js", Frames::Main, always},
    {"title_bar.js", Frames::Main, paints_title_bar},
    {"product_inject.js", Frames::Main, always},
};

static_assert(std::ranges::all_of(kBundle, [](const BundledScript& s) { return page_scripts::ships(s.file); }),
              "the bundle names a page script that the build does not embed");

}  // namespace

std::span<const BundledScript> bundled_scripts() { return kBundle; }

std::vector<shell::InitScript> make_script_bundle(const WindowConfig& window) {
  std::vector<shell::InitScript> bundle;
  bundle.push_back({page_object_text(window), true});
  for (const BundledScript& script : kBundle) {
    if (!script.included(window)) continue;
    // Always there: the build checks every file of the table against what it embeds.
    bundle.push_back({page_scripts::text(script.file).value(), script.frames == Frames::All});
  }
  return bundle;
}

}  // namespace velto
