#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace velto {

namespace shell {
class App;
}

inline constexpr std::int64_t kMaxBadgeCount = 99999;
inline constexpr std::size_t kMaxBadgeLabelLength = 16;

// The number the counting commands last showed; 0 when the badge shows none.
std::int64_t badge_counter();
void store_badge_counter(std::int64_t value);

// One more than the counter, held between 1 and 99999.
std::int64_t incremented_badge_count(std::int64_t current);
// The label for a count: the digits for 1 to 99999, no badge otherwise.
std::optional<std::string> badge_label_for_count(std::optional<std::int64_t> count);
// A page's label, trimmed of white space; none for an empty one; an error for
// one longer than 16 characters.
std::expected<std::optional<std::string>, std::string> badge_label_from_text(
    const std::optional<std::string>& text);

// Shows the label on the launcher (or removes the badge), on the main thread.
std::expected<void, std::string> apply_badge_label(shell::App& app, std::optional<std::string> label);
std::expected<void, std::string> apply_badge_count(shell::App& app, std::optional<std::int64_t> count);

}  // namespace velto
