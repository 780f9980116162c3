#include "app/config/page_object.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <string_view>

namespace velto {

namespace {

void append_string(std::string& out, std::string_view s) {
  out += '"';
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // U+2028 and U+2029 are legal in JSON but end a line in older JavaScript
    // engines; the text is also read as a script, so escape them.
    if (c == '\xE2' && i + 2 < s.size() && s[i + 1] == '\x80' &&
        (s[i + 2] == '\xA8' || s[i + 2] == '\xA9')) {
      out += s[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// Shortest text that reads back as the same double, always with a fraction
// or an exponent so a reader sees a floating-point value ("1280.0").
void append_float(std::string& out, double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  if (auto e = text.find("e+"); e != std::string::npos) text.erase(e + 1, 1);
  if (auto e = text.find('e'); e != std::string::npos && text.find('.') == std::string::npos) {
    text.insert(e, ".0");
  }
  out += text;
}

void append_bool(std::string& out, bool value) { out += value ? "true" : "false"; }

}  // namespace

std::string window_config_json(const WindowConfig& w) {
  std::string out = "{";
  auto key = [&out](std::string_view name) {
    if (out.size() > 1) out += ',';
    append_string(out, name);
    out += ':';
  };
  key("url"); append_string(out, w.url);
  key("hide_title_bar"); append_bool(out, w.hide_title_bar);
  key("transparent_title_bar"); append_bool(out, w.transparent_title_bar);
  key("hide_window_decorations"); append_bool(out, w.hide_window_decorations);
  key("fullscreen"); append_bool(out, w.fullscreen);
  key("maximize"); append_bool(out, w.maximize);
  key("width"); append_float(out, w.width);
  key("height"); append_float(out, w.height);
  key("resizable"); append_bool(out, w.resizable);
  key("url_type"); append_string(out, w.url_type);
  key("always_on_top"); append_bool(out, w.always_on_top);
  key("dark_mode"); append_bool(out, w.dark_mode);
  key("disabled_web_shortcuts"); append_bool(out, w.disabled_web_shortcuts);
  key("activation_shortcut"); append_string(out, w.activation_shortcut);
  key("hide_on_close"); append_bool(out, w.hide_on_close);
  key("incognito"); append_bool(out, w.incognito);
  key("restore_last_url"); append_bool(out, w.restore_last_url);
  key("password_autosave"); append_bool(out, w.password_autosave);
  key("title");
  if (w.title) append_string(out, *w.title); else out += "null";
  key("enable_wasm"); append_bool(out, w.enable_wasm);
  key("new_window"); append_bool(out, w.new_window);
  key("start_to_tray"); append_bool(out, w.start_to_tray);
  key("force_internal_navigation"); append_bool(out, w.force_internal_navigation);
  key("internal_url_regex"); append_string(out, w.internal_url_regex);
  key("enable_find"); append_bool(out, w.enable_find);
  key("zoom"); out += std::to_string(w.zoom);
  key("min_width"); append_float(out, w.min_width);
  key("min_height"); append_float(out, w.min_height);
  key("ignore_certificate_errors"); append_bool(out, w.ignore_certificate_errors);
  out += '}';
  return out;
}

std::string page_object_text(const WindowConfig& window) {
  // Writing cannot fail for a parsed config (every value is finite and every
  // string valid UTF-8), so the "{}" fallback never has to be taken here.
  return "window.veltoConfig = " + window_config_json(window);
}

}  // namespace velto
