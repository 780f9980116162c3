#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velto {

// One value per desktop system; only the running system's entry is ever used.
template <typename T>
struct PlatformSpecific {
  T on_macos{};    // JSON key "macos"
  T on_linux{};    // JSON key "linux"
  T on_windows{};  // JSON key "windows"

  const T& for_current_os() const { return on_linux; }
};

struct WindowConfig {
  std::string url;
  bool hide_title_bar = false;
  bool transparent_title_bar = false;
  bool hide_window_decorations = false;
  bool fullscreen = false;
  bool maximize = false;
  double width = 0;
  double height = 0;
  bool resizable = true;
  std::string url_type;
  bool always_on_top = false;
  bool dark_mode = false;
  bool disabled_web_shortcuts = false;
  std::string activation_shortcut;
  bool hide_on_close = false;
  bool incognito = false;
  bool restore_last_url = true;
  bool password_autosave = false;
  std::optional<std::string> title;
  bool enable_wasm = false;
  bool new_window = false;
  bool start_to_tray = false;
  bool force_internal_navigation = false;
  std::string internal_url_regex;
  bool enable_find = false;
  std::uint32_t zoom = 100;
  double min_width = 0;
  double min_height = 0;
  bool ignore_certificate_errors = false;

  // Local pages and private windows never bring back an address.
  bool restores_last_url() const {
    return restore_last_url && url_type == "web" && !incognito;
  }
};

struct VeltoConfig {
  std::vector<WindowConfig> windows;
  PlatformSpecific<std::string> user_agent;
  PlatformSpecific<bool> system_tray;
  std::string system_tray_path;
  std::string proxy_url;
  std::string download_dir;
  bool basic_auth = false;
  bool multi_instance = false;
  bool multi_window = false;
};

}  // namespace velto
