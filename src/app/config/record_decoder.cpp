/*
 * Holds the scalar decoders used by the field tables, and the thread-local collector that lets a
 * decode keep going past errors. CollectIssues points the thread's collector at a caller's vector
 * for its lifetime and restores the previous one afterwards, so collectors nest. record_error and
 * record_unknown_key write there only while a collector is set. closest_name turns an unknown key
 * into a suggestion by edit distance.
 */
#include "app/config/record_decoder.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <algorithm>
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
  // The tree keeps the number as text, so it is converted here; a value too large for a double
  // comes back infinite and is refused.
  const double value = std::strtod(node.text.c_str(), nullptr);
  if (!std::isfinite(value)) {
    return std::unexpected(fmt::format("number out of range for `{}` at {}", field, where(node)));
  }
  return value;
}

std::expected<std::uint32_t, Error> decode_u32(const json::Node& node, std::string_view field) {
  if (node.kind != json::Kind::Number) return type_error(node, field, "an unsigned integer");
  // A number the tree did not mark as an integer, such as 2.5, is refused before any range check.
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
  // Reads into 64 bits so that a value such as 4294967296 parses and is then refused as above the
  // 32-bit maximum; text left unread also fails.
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || value > std::numeric_limits<std::uint32_t>::max()) {
    return std::unexpected(fmt::format("invalid value for `{}`: integer `{}`, expected an "
                                       "unsigned 32-bit integer at {}",
                                       field, node.text, where(node)));
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace velto::config_decoding

namespace velto::config_decoding {

namespace {

// Null when no CollectIssues is alive on this thread.
thread_local std::vector<Issue>* current_issues = nullptr;

// Levenshtein distance kept in a single row: `diagonal` carries the previous row's value at j-1
// before it is overwritten. For example, "windos" to "windows" is 1.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

CollectIssues::CollectIssues(std::vector<Issue>& issues) : previous_(current_issues) {
  current_issues = &issues;
}

CollectIssues::~CollectIssues() { current_issues = previous_; }

std::vector<Issue>* collected_issues() { return current_issues; }

void record_error(std::size_t issues_before, const json::Position& position,
                  std::string_view field, const Error& message) {
  // A nested decode that already pushed an issue since issues_before has reported the problem at
  // its own position, so nothing is added.
  if (current_issues == nullptr || current_issues->size() > issues_before) return;
  current_issues->push_back(
      {Issue::Severity::Error, position, std::string(field), message});
}

std::string closest_name(std::string_view name, const std::vector<std::string_view>& known) {
  std::string best;
  // Starting at 3 lets only candidates one or two edits away win, and the strict comparison keeps
  // the first of equally near names.
  std::size_t best_distance = 3;  // more than two edits away is no longer a typo
  for (std::string_view candidate : known) {
    const std::size_t distance = edit_distance(name, candidate);
    if (distance < best_distance) {
      best_distance = distance;
      best = candidate;
    }
  }
  return best;
}

void record_unknown_key(const json::Member& member, const std::vector<std::string_view>& known) {
  // Unknown keys are only warnings, so without a collector they pass silently.
  if (current_issues == nullptr) return;
  std::string message = fmt::format("unknown field `{}` is ignored", member.key);
  if (std::string near = closest_name(member.key, known); !near.empty()) {
    message += fmt::format("; did you mean `{}`?", near);
  }
  current_issues->push_back({Issue::Severity::Warning, member.key_position, member.key, message});
}

}  // namespace velto::config_decoding
