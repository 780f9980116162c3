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
#include <type_traits>
#include <vector>

#include "app/config/json_text.h"
#include "util/json/diagnostic.h"
#include "util/json/json_tree.h"

namespace velto::config_decoding {

using Error = std::string;

using Issue = json::Diagnostic;

// While one of these is alive on a thread, decoding on that thread goes on
// past a bad field and records every problem here, so a document's author
// sees them all at once; unknown keys are recorded as warnings.  Without one
// the first problem ends the decode, as at start-up.
class CollectIssues {
 public:
  explicit CollectIssues(std::vector<Issue>& issues);
  ~CollectIssues();
  CollectIssues(const CollectIssues&) = delete;
  CollectIssues& operator=(const CollectIssues&) = delete;

 private:
  std::vector<Issue>* previous_;
};

std::vector<Issue>* collected_issues();

// Records an error unless decoding the value already recorded its own (a
// nested record reports each of its fields itself).
void record_error(std::size_t issues_before, const json::Position& position,
                  std::string_view field, const Error& message);
// The known name nearest to a mistyped one, or "" when none is close.
std::string closest_name(std::string_view name, const std::vector<std::string_view>& known);
void record_unknown_key(const json::Member& member, const std::vector<std::string_view>& known);

template <typename Record>
struct Field {
  std::string_view name;
  bool required;
  std::function<std::expected<void, Error>(const json::Node&, Record&)> decode;
  // Writes the field's value as JSON; empty for fields no page ever sees.
  std::function<void(const Record&, std::string&)> encode;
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
// A string, or null for "not given".
std::expected<std::optional<std::string>, Error> decode_optional_string(const json::Node& node,
                                                                       std::string_view field);

// Field table helpers: each binds a JSON key to a member of the record
// through the decoder (and, where given, the writer) of the member's type.
template <typename R, typename T, typename Decode, typename Encode = std::nullptr_t>
Field<R> field_of(std::string_view name, bool required, T R::* member, Decode decode,
                  Encode encode = nullptr) {
  Field<R> field{name, required,
                 [name, member, decode](const json::Node& n, R& r) -> std::expected<void, Error> {
                   auto v = decode(n, name);
                   if (!v) return std::unexpected(v.error());
                   r.*member = std::move(*v);
                   return {};
                 },
                 nullptr};
  if constexpr (!std::is_null_pointer_v<Encode>) {
    field.encode = [member, encode](const R& r, std::string& out) { encode(out, r.*member); };
  }
  return field;
}

template <typename R>
Field<R> boolean(std::string_view name, bool required, bool R::* member) {
  return field_of(name, required, member, decode_bool, append_json_bool);
}

template <typename R>
Field<R> text(std::string_view name, bool required, std::string R::* member) {
  return field_of(name, required, member, decode_string, append_json_string);
}

template <typename R>
Field<R> number(std::string_view name, bool required, double R::* member) {
  return field_of(name, required, member, decode_number, append_json_float);
}

template <typename Record>
std::expected<Record, Error> decode_record(const json::Node& node, std::string_view record_name,
                                           const std::vector<Field<Record>>& fields,
                                           Record defaults = {}) {
  Record record = std::move(defaults);
  std::vector<Issue>* collecting = collected_issues();
  Error first_error;
  if (node.kind == json::Kind::Array) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i >= node.items.size()) {
        // Trailing optional fields may be left out; a required one may not.
        if (fields[i].required) {
          Error missing = fmt::format("missing field `{}` in {} at {}", fields[i].name,
                                      record_name, where(node));
          if (!collecting) return std::unexpected(missing);
          record_error(collecting->size(), node.position, fields[i].name, missing);
          first_error = first_error.empty() ? missing : first_error;
        }
        continue;
      }
      const std::size_t before = collecting ? collecting->size() : 0;
      if (auto ok = fields[i].decode(*node.items[i], record); !ok) {
        if (!collecting) return std::unexpected(ok.error());
        record_error(before, node.items[i]->position, fields[i].name, ok.error());
        first_error = first_error.empty() ? ok.error() : first_error;
      }
    }
    if (node.items.size() > fields.size()) {
      Error length = fmt::format("invalid length {}, expected {} with {} elements at {}",
                                 node.items.size(), record_name, fields.size(),
                                 where(*node.items[fields.size()]));
      if (!collecting) return std::unexpected(length);
      record_error(collecting->size(), node.items[fields.size()]->position, record_name, length);
      first_error = first_error.empty() ? length : first_error;
    }
    if (!first_error.empty()) return std::unexpected(first_error);
    return record;
  }
  if (node.kind != json::Kind::Object) {
    Error wrong = fmt::format("invalid type: {}, expected {} at {}", json::kind_name(node.kind),
                              record_name, where(node));
    if (collecting) record_error(collecting->size(), node.position, record_name, wrong);
    return std::unexpected(wrong);
  }
  std::vector<bool> seen(fields.size(), false);
  std::vector<std::string_view> keys_so_far;
  for (const auto& member : node.members) {
    bool duplicate = false;
    for (std::string_view earlier : keys_so_far) duplicate = duplicate || earlier == member.key;
    if (duplicate) {
      Error twice = fmt::format("duplicate field `{}` at line {} column {}", member.key,
                                member.key_position.line, member.key_position.column);
      if (!collecting) return std::unexpected(twice);
      record_error(collecting->size(), member.key_position, member.key, twice);
      first_error = first_error.empty() ? twice : first_error;
      continue;
    }
    keys_so_far.push_back(member.key);
    bool known = false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].name != member.key) continue;
      known = true;
      seen[i] = true;
      const std::size_t before = collecting ? collecting->size() : 0;
      if (auto ok = fields[i].decode(*member.value, record); !ok) {
        if (!collecting) return std::unexpected(ok.error());
        record_error(before, member.value->position, member.key, ok.error());
        first_error = first_error.empty() ? ok.error() : first_error;
      }
      break;
    }
    if (!known && collecting) {
      std::vector<std::string_view> names;
      for (const auto& field : fields) names.push_back(field.name);
      record_unknown_key(member, names);
    }
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].required && !seen[i]) {
      Error missing = fmt::format("missing field `{}` in {} at {}", fields[i].name, record_name,
                                  where(node));
      if (!collecting) return std::unexpected(missing);
      record_error(collecting->size(), node.position, fields[i].name, missing);
      first_error = first_error.empty() ? missing : first_error;
    }
  }
  if (!first_error.empty()) return std::unexpected(first_error);
  return record;
}

}  // namespace velto::config_decoding
