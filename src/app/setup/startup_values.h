#pragma once

#include <string>

#include "app/config/velto_config.h"

namespace velto {

// The values start-up takes once from the config and the hooks capture.
struct StartupValues {
  bool hide_on_close = false;
  bool restores_last_url = false;
  std::string activation_shortcut;
  bool fullscreen = false;
  bool start_to_tray = false;
  bool enable_find = false;
  bool multi_instance = false;
  bool multi_window = false;
  bool system_tray = false;

  // The app starts hidden with only its tray icon, which needs a tray.
  bool start_to_tray_in_effect() const { return start_to_tray && system_tray; }

  static StartupValues from(const VeltoConfig& config) {
    const WindowConfig& first = config.windows.front();
    return StartupValues{first.hide_on_close,   first.restores_last_url(),
                         first.activation_shortcut, first.fullscreen,
                         first.start_to_tray,   first.enable_find,
                         config.multi_instance, config.multi_window,
                         config.system_tray.for_current_os()};
  }
};

}  // namespace velto
