#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velto {

// Compact JSON values appended to a text that pages also read as a script.

// A string, with U+2028 and U+2029 escaped: legal in JSON, they end a line
// in older JavaScript engines.
void append_json_string(std::string& out, std::string_view text);
void append_json_optional_string(std::string& out, const std::optional<std::string>& text);
// The shortest text that reads back as the same double, always with a
// fraction or an exponent so a reader sees a floating-point value ("1280.0").
void append_json_float(std::string& out, double value);
void append_json_bool(std::string& out, bool value);
void append_json_u32(std::string& out, std::uint32_t value);

}  // namespace velto
