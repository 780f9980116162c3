#pragma once

#include <string>

namespace velto::test {

// A complete, valid window entry; tests splice fields in and out of it.
inline const std::string kWindowEntry = R"({
  "url": "https://example.com/", "hide_title_bar": false, "fullscreen": false,
  "maximize": false, "width": 1280, "height": 820, "resizable": true, "url_type": "web",
  "always_on_top": false, "dark_mode": true, "disabled_web_shortcuts": false,
  "activation_shortcut": "", "hide_on_close": true, "incognito": false,
  "enable_wasm": false, "start_to_tray": false })";

inline const std::string kRootTail = R"(
  "user_agent": {"macos": "M", "linux": "L", "windows": "W"},
  "system_tray": {"macos": false, "linux": true, "windows": true},
  "system_tray_path": "png/icon_512.png", "proxy_url": "" )";

inline std::string document_with_window(const std::string& window) {
  return "{ \"windows\": [" + window + "]," + kRootTail + "}";
}

// The window entry with one more member in front: `"key": value,`.
inline std::string window_with(const std::string& member) {
  return "{ " + member + ", " + kWindowEntry.substr(kWindowEntry.find('{') + 1);
}

}  // namespace velto::test
