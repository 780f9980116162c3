/*
 * Writes single JSON values straight onto the end of a string, escaping strings and normalising
 * floating-point text so the result reads both as JSON and as script.
 */
#include "app/config/json_text.h"

#include <fmt/format.h>

#include <charconv>

namespace velto {

void append_json_string(std::string& out, std::string_view s) {
  out += '"';
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // Matches the three-byte UTF-8 form of U+2028 or U+2029 and replaces all three bytes with one
    // escape.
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

void append_json_optional_string(std::string& out, const std::optional<std::string>& text) {
  if (text) append_json_string(out, *text); else out += "null";
}

void append_json_float(std::string& out, double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  // For example, 1280 gives "1280" and then "1280.0". 1e21 gives "1e+21", drops the plus to
  // "1e21", then gains ".0" before the exponent as "1.0e21".
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  if (auto e = text.find("e+"); e != std::string::npos) text.erase(e + 1, 1);
  if (auto e = text.find('e'); e != std::string::npos && text.find('.') == std::string::npos) {
    text.insert(e, ".0");
  }
  out += text;
}

void append_json_bool(std::string& out, bool value) { out += value ? "true" : "false"; }

void append_json_u32(std::string& out, std::uint32_t value) { out += std::to_string(value); }

}  // namespace velto
