/*
 * Turns menu item ids into actions. Two ids act without a window. Every other id first picks the
 * focused window, else the main one, and runs a window method or a page script on it. Go Home asks
 * the window registry kept in app state for the first configured window's address.
 */
#include "app/setup/menu_event_handler.h"

#include <cstdio>

#include "app/navigation/history_step.h"
#include "app/setup/multi_window_state.h"
#include "app/window/additional_window.h"
#include "app/window/window_labels.h"
#include "shell/desktop/clipboard.h"
#include "shell/desktop/opener.h"
#include "shell/window/local_pages.h"
#include "url/url.h"

namespace velto {

namespace {

// With no registry address, the page itself navigates to the URL held in its own
// window.veltoConfig.
void go_home(shell::App& app, shell::Window& target) {
  if (auto address = home_address(app.state<MultiWindowState>().get())) {
    (void)target.load_url(*address);
    return;
  }
  (void)target.evaluate_script("window.location.href = window.veltoConfig.url");
}

// A window without a current URL leaves the clipboard untouched.
void copy_url(shell::Window& target) {
  auto address = target.url();
  if (!address) return;
  // Nothing is reported either way: the user sees the result on paste.
  (void)shell::copy_text_to_clipboard(*address);
}

// The callback holds the app by reference and restarts only when clearing succeeded.
void clear_cache_and_restart(shell::App& app, shell::Window& target) {
  target.clear_browsing_data([&app](std::expected<void, std::string> cleared) {
    // Restarting without a clean slate would only hide that nothing changed.
    if (cleared) (void)app.restart();
  });
}

// Reads the current state and sets its opposite, so each click flips it.
void toggle_always_on_top(shell::Window& target) {
  target.set_always_on_top(!target.is_always_on_top());
}

}  // namespace

shell::Window* menu_target_window(shell::App& app) {
  if (shell::Window* focused = app.focused_window()) return focused;
  return app.window(kMainWindowLabel);
}

std::optional<std::string> home_address(const MultiWindowState* registry) {
  if (registry == nullptr || registry->config.windows.empty()) return std::nullopt;
  const WindowConfig& entry = registry->config.windows.front();
  std::string address;
  if (entry.url_type == "web") {
    address = entry.url;
  } else if (entry.url_type == "local") {
    // For example, a local entry "index.html" becomes the local origin, then "/", then
    // "index.html"; the result is parsed and rewritten by href().
    address = std::string(shell::kLocalOrigin) + "/" + entry.url;
  } else {
    return std::nullopt;
  }
  // An address that does not parse gives no home address rather than the raw string.
  auto parsed = url::parse(address);
  if (!parsed) return std::nullopt;
  return parsed->href();
}

// Ids are compared in turn; an id matching no branch does nothing.
void handle_menu_event(shell::App& app, std::string_view id) {
  // Items that need no window.
  if (id == "new_window") {
    open_additional_window_safe(app);
    return;
  }
  if (id == "velto_github_link") {
    (void)shell::open_with_default_handler(kProjectHomepage);
    return;
  }

  // With neither a focused nor a main window, every remaining id is dropped.
  shell::Window* target = menu_target_window(app);
  if (target == nullptr) return;
  if (id == "reload") {
    if (auto reloaded = target->reload(); !reloaded) {
      std::fprintf(stderr, "[Velto] Failed to reload webview: %s\n", reloaded.error().c_str());
    }
  } else if (id == "toggle_devtools") {
    // The item is disabled; an event with its id changes nothing.
  } else if (id == "zoom_in") {
    (void)target->evaluate_script("zoomIn()");
  } else if (id == "zoom_out") {
    (void)target->evaluate_script("zoomOut()");
  } else if (id == "zoom_reset") {
    (void)target->evaluate_script("setZoom('100%')");
  } else if (id == "go_back") {
    // true steps back, false steps forward.
    history_step(*target, true);
  } else if (id == "go_forward") {
    history_step(*target, false);
  } else if (id == "go_home") {
    go_home(app, *target);
  } else if (id == "copy_url") {
    copy_url(*target);
  } else if (id == "paste_and_match_style") {
    (void)target->evaluate_script("triggerPasteAsPlainText()");
  } else if (id == "find") {
    (void)target->evaluate_script("window.veltoFind?.open()");
  } else if (id == "find_next") {
    (void)target->evaluate_script("window.veltoFind?.next()");
  } else if (id == "find_previous") {
    (void)target->evaluate_script("window.veltoFind?.previous()");
  } else if (id == "clear_cache_restart") {
    clear_cache_and_restart(app, *target);
  } else if (id == "always_on_top") {
    toggle_always_on_top(*target);
  }
}

}  // namespace velto
