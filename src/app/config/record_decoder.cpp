#include "app/config/record_decoder.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace velto::config_decoding {

std::expected<bool, Error> decode_bool(const json::Node& node, std::string_view field) {
  if (node.kind != json::Kind::Bool) return type_error(node, field, "a boolean");
  return node.boolean;
}

std::expected<std::string, Error> decode_string(const json::Node& node, std::string_view field) {
  if (node.kind != json::Kind::String) return type_error(node, field, "a string");
  return node.text;
}

std::expected<std::optional<std::string>, Error> decode_optional_string(const json::Node& node,
                                                                       std::string_view field) {
  if (node.kind == json::Kind::Null) return std::nullopt;
  auto text = decode_string(node, field);
  if (!text) return std::unexpected(text.error());
  return std::optional<std::string>(std::move(*text));
}

std::expected<double, Error> decode_number(const json::Node& node, std::string_view field) {
  if (node.kind != json::Kind::Number) return type_error(node, field, "a number");
  const double value = std::strtod(node.text.c_str(), nullptr);
  if (!std::isfinite(value)) {
    return std::unexpected(fmt::format("number out of range for `{}` at {}", field, where(node)));
  }
  return value;
}

std::expected<std::uint32_t, Error> decode_u32(const json::Node& node, std::string_view field) {
  if (node.kind != json::Kind::Number) return type_error(node, field, "an unsigned integer");
  if (!node.number_is_integer) {
    return std::unexpected(fmt::format("invalid type for `{}`: floating point `{}`, expected an "
                                       "unsigned 32-bit integer at {}",
                                       field, node.text, where(node)));
  }
  std::uint64_t value = 0;
  const char* first = node.text.data();
  const char* last = first + node.text.size();
  if (node.text.starts_with('-')) {
    // "-0" is still zero; any other negative number is out of range.
    if (node.text != "-0") {
      return std::unexpected(fmt::format("invalid value for `{}`: integer `{}`, expected an "
                                         "unsigned 32-bit integer at {}",
                                         field, node.text, where(node)));
    }
    return 0u;
  }
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || value > std::numeric_limits<std::uint32_t>::max()) {
    return std::unexpected(fmt::format("invalid value for `{}`: integer `{}`, expected an "
                                       "unsigned 32-bit integer at {}",
                                       field, node.text, where(node)));
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace velto::config_decoding
