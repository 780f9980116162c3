#include "app/setup/hooks.h"
#include "app/window/window_labels.h"
#include "url/url.h"

namespace velto {

namespace {

bool is_about_page(const std::string& address) {
  auto parsed = url::parse(address);
  if (parsed) return parsed->scheme() == "about";
  // Not a URL at all; judge by the text before the first colon.
  return g_ascii_strncasecmp(address.c_str(), "about:", 6) == 0;
}

}  // namespace

shell::App::PageLoadHook make_page_load_hook(StartupValues values, StartupRevealed revealed) {
  return [values, revealed](shell::Window& window, const shell::PageLoadEvent& event) {
    if (event.kind != shell::PageLoadEvent::Kind::Finished) return;
    if (is_about_page(event.url)) return;
    if (window.label() == kMainWindowLabel) {
      if (!values.start_to_tray_in_effect()) reveal_startup_window(revealed, window);
    } else if (window.label().starts_with(kOtherWindowLabelPrefix)) {
      // Its first page brings the window up; a window the user has hidden
      // since stays hidden while its page moves on.
      if (!window.was_shown()) reveal_window(window);
    }
  };
}

}  // namespace velto
