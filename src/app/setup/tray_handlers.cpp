#include "app/setup/tray_handlers.h"

#include "app/setup/window_operations.h"
#include "app/window/additional_window.h"
#include "shell/desktop/window_state_service.h"

namespace velto {

namespace {

// Quitting from the tray also remembers which windows were on screen; the
// fullscreen state only for an app configured to run fullscreen.
std::uint32_t quit_state_flags(const StartupValues& values) {
  std::uint32_t flags = shell::kStateSize | shell::kStatePosition | shell::kStateMaximized |
                        shell::kStateVisible | shell::kStateDecorations;
  if (values.fullscreen) flags |= shell::kStateFullscreen;
  return flags;
}

}  // namespace

shell::TrayMenuHandler make_tray_menu_handler(shell::App& app, StartupValues values,
                                              StartupRevealed revealed) {
  return [&app, values, revealed](const std::string& id) {
    if (id == "tray_new_window") {
      open_additional_window_safe(app);
    } else if (id == "hide_app") {
      mark_startup_revealed(revealed);
      hide_all_windows(app);
    } else if (id == "show_app") {
      mark_startup_revealed(revealed);
      show_all_windows(app);
    } else if (id == "quit") {
      if (shell::WindowStateService* state = app.window_state()) {
        (void)state->save(app.windows(), quit_state_flags(values));  // a failed save does not stop the quit
      }
      app.exit();
    }
  };
}

shell::TrayEventHandler make_tray_icon_handler(shell::App& app, StartupRevealed revealed) {
  return [&app, revealed](const shell::TrayEvent& event) {
    if (event.kind != shell::TrayEvent::Kind::Click ||
        event.button != shell::TrayEvent::Button::Left ||
        event.state != shell::TrayEvent::ButtonState::Up) {
      return;
    }
    mark_startup_revealed(revealed);
    toggle_all_windows(app);
  };
}

}  // namespace velto
