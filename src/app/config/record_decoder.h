#pragma once

// Decoding of JSON records whose fields are listed in a fixed order.  A record
// may be written as an object or as an array holding the values in field
// order; both forms go through the same field table.

#include <cstdint>
#include <expected>
#include <fmt/format.h>
#include <utility>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/json/json_tree.h"

namespace velto::config_decoding {

using Error = std::string;

template <typename Record>
struct Field {
  std::string_view name;
  bool required;
  std::function<std::expected<void, Error>(const json::Node&, Record&)> decode;
};

inline std::string where(const json::Node& node) {
  return fmt::format("line {} column {}", node.position.line, node.position.column);
}

inline std::unexpected<Error> type_error(const json::Node& node, std::string_view field,
                                         std::string_view expected) {
  return std::unexpected(fmt::format("invalid type for `{}`: {}, expected {} at {}", field,
                                     json::kind_name(node.kind), expected, where(node)));
}

std::expected<bool, Error> decode_bool(const json::Node& node, std::string_view field);
std::expected<std::string, Error> decode_string(const json::Node& node, std::string_view field);
std::expected<double, Error> decode_number(const json::Node& node, std::string_view field);
std::expected<std::uint32_t, Error> decode_u32(const json::Node& node, std::string_view field);

template <typename Record>
std::expected<Record, Error> decode_record(const json::Node& node, std::string_view record_name,
                                           const std::vector<Field<Record>>& fields,
                                           Record defaults = {}) {
  Record record = std::move(defaults);
  if (node.kind == json::Kind::Array) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i >= node.items.size()) {
        // Trailing optional fields may be left out; a required one may not.
        if (fields[i].required) {
          return std::unexpected(fmt::format("missing field `{}` in {} at {}", fields[i].name,
                                             record_name, where(node)));
        }
        continue;
      }
      if (auto ok = fields[i].decode(*node.items[i], record); !ok) {
        return std::unexpected(ok.error());
      }
    }
    if (node.items.size() > fields.size()) {
      return std::unexpected(fmt::format("invalid length {}, expected {} with {} elements at {}",
                                         node.items.size(), record_name, fields.size(),
                                         where(*node.items[fields.size()])));
    }
    return record;
  }
  if (node.kind != json::Kind::Object) {
    return std::unexpected(fmt::format("invalid type: {}, expected {} at {}",
                                       json::kind_name(node.kind), record_name, where(node)));
  }
  std::vector<bool> seen(fields.size(), false);
  std::vector<std::string_view> keys_so_far;
  for (const auto& member : node.members) {
    for (std::string_view earlier : keys_so_far) {
      if (earlier == member.key) {
        return std::unexpected(fmt::format("duplicate field `{}` at line {} column {}",
                                           member.key, member.key_position.line,
                                           member.key_position.column));
      }
    }
    keys_so_far.push_back(member.key);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].name != member.key) continue;
      seen[i] = true;
      if (auto ok = fields[i].decode(*member.value, record); !ok) {
        return std::unexpected(ok.error());
      }
      break;
    }
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].required && !seen[i]) {
      return std::unexpected(fmt::format("missing field `{}` in {} at {}", fields[i].name,
                                         record_name, where(node)));
    }
  }
  return record;
}

}  // namespace velto::config_decoding
