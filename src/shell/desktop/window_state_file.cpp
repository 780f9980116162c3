/*
 * Converts a map of window states to and from JSON text, and checks whether a saved size fits a
 * monitor. Parsing never throws: malformed text or a non-object top level gives an empty map. A
 * record with a missing field, a wrong type or an out-of-range number is dropped on its own, and
 * the others are kept. Serializing writes the same ten keys read_record requires, in a fixed order
 * with two-space indentation.
 */
#include "shell/desktop/window_state_file.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace velto::shell {

namespace {

// Returns the field only when it is an integer that fits T; floats, strings and out-of-range
// numbers give nullopt. The JSON library keeps unsigned and signed integers apart, so each is read
// in its own type before the range check.
template <typename T>
std::optional<T> integer_field(const nlohmann::json& record, const char* name) {
  auto it = record.find(name);
  if (it == record.end() || !it->is_number_integer()) return std::nullopt;
  if constexpr (std::is_unsigned_v<T>) {
    // For uint32_t, 4294967296 stored unsigned exceeds the maximum and is rejected, while -1
    // stored signed fails v < 0 below.
    if (it->is_number_unsigned()) {
      const auto v = it->get<std::uint64_t>();
      if (v > std::numeric_limits<T>::max()) return std::nullopt;
      return static_cast<T>(v);
    }
    const auto v = it->get<std::int64_t>();
    if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max()) return std::nullopt;
    return static_cast<T>(v);
  } else {
    // For a signed T, a large unsigned value is compared as uint64 first, since reading it as
    // int64 could wrap. For example, 3000000000 exceeds the int32_t maximum and is rejected here.
    if (it->is_number_unsigned() &&
        it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
      return std::nullopt;
    }
    // Negative values and small unsigned ones reach this point. int64 holds both, and T's limits
    // are compared in int64.
    const auto v = it->get<std::int64_t>();
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return std::nullopt;
    return static_cast<T>(v);
  }
}

std::optional<bool> bool_field(const nlohmann::json& record, const char* name) {
  auto it = record.find(name);
  if (it == record.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

// All ten fields are required, so a record that lacks one is skipped rather than filled with
// defaults.
std::optional<WindowState> read_record(const nlohmann::json& record) {
  if (!record.is_object()) return std::nullopt;
  auto width = integer_field<std::uint32_t>(record, "width");
  auto height = integer_field<std::uint32_t>(record, "height");
  auto x = integer_field<std::int32_t>(record, "x");
  auto y = integer_field<std::int32_t>(record, "y");
  auto prev_x = integer_field<std::int32_t>(record, "prev_x");
  auto prev_y = integer_field<std::int32_t>(record, "prev_y");
  auto maximized = bool_field(record, "maximized");
  auto visible = bool_field(record, "visible");
  auto decorated = bool_field(record, "decorated");
  auto fullscreen = bool_field(record, "fullscreen");
  if (!width || !height || !x || !y || !prev_x || !prev_y || !maximized || !visible ||
      !decorated || !fullscreen) {
    return std::nullopt;
  }
  return WindowState{*width, *height, *x, *y, *prev_x, *prev_y,
                     *maximized, *visible, *decorated, *fullscreen};
}

}  // namespace

WindowStates parse_window_states(std::string_view text) {
  WindowStates states;
  // With exceptions off, a syntax error returns a discarded value instead of throwing.
  const auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return states;
  for (const auto& [label, record] : doc.items()) {
    if (auto state = read_record(record)) states.emplace(label, *state);
  }
  return states;
}

std::string serialize_window_states(const WindowStates& states) {
  // ordered_json keeps keys in insertion order, so each record's fields come out in the order
  // written below, and labels follow the iteration order of states.
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const auto& [label, s] : states) {
    nlohmann::ordered_json record;
    record["width"] = s.width;
    record["height"] = s.height;
    record["x"] = s.x;
    record["y"] = s.y;
    record["prev_x"] = s.prev_x;
    record["prev_y"] = s.prev_y;
    record["maximized"] = s.maximized;
    record["visible"] = s.visible;
    record["decorated"] = s.decorated;
    record["fullscreen"] = s.fullscreen;
    doc[label] = std::move(record);
  }
  return doc.dump(2);
}

std::expected<void, std::string> check_restored_size(std::uint32_t width, std::uint32_t height,
                                                     int scale, int work_area_width,
                                                     int work_area_height) {
  // A window only ever seen maximized or fullscreen has no normal size yet;
  // nothing of its size is applied.
  if (width == 0 && height == 0) return {};
  // In 64 bits: a damaged file may hold any 32-bit size.
  const std::int64_t divisor = std::max(scale, 1);
  // Saved sizes are divided by the scale to get logical ones, and a scale below 1 counts as 1. For
  // example, 2560 at scale 2 gives 1280 logical.
  const std::int64_t logical_width = static_cast<std::int64_t>(width) / divisor;
  const std::int64_t logical_height = static_cast<std::int64_t>(height) / divisor;
  // Bounds are inclusive, and the two axes are checked separately. A size of 0 by 600 is therefore
  // not exempt above and is held to the minimum.
  if (logical_width >= kMinRestoredWidth && logical_height >= kMinRestoredHeight &&
      logical_width <= work_area_width && logical_height <= work_area_height) {
    return {};
  }
  // The message reports the logical sizes, which are the ones compared.
  return std::unexpected("the saved size " + std::to_string(logical_width) + "x" +
                         std::to_string(logical_height) + " is outside " +
                         std::to_string(kMinRestoredWidth) + "x" +
                         std::to_string(kMinRestoredHeight) + " to the monitor's work area of " +
                         std::to_string(work_area_width) + "x" + std::to_string(work_area_height));
}

}  // namespace velto::shell
