/*
 * Keeps the process-wide badge counter and turns counts or page text into launcher badge labels.
 * Counts become decimal digits only within 1 to kMaxBadgeCount; text is checked as UTF-8, trimmed
 * of Unicode white space and limited to kMaxBadgeLabelLength characters. Applying a label only
 * queues it for the main thread, so the badge ends up showing whichever queued label runs last.
 */
#include "app/invoke/badge.h"

#include <glib.h>

#include <algorithm>
#include <atomic>
#include <limits>

#include "shell/app.h"
#include "shell/desktop/launcher_badge.h"

namespace velto {

namespace {

// Loaded with acquire and stored with release, so a load sees the latest store together with the
// writes that came before it.
std::atomic<std::int64_t> g_badge_counter{0};

}  // namespace

std::int64_t badge_counter() { return g_badge_counter.load(std::memory_order_acquire); }

void store_badge_counter(std::int64_t value) {
  g_badge_counter.store(value, std::memory_order_release);
}

std::int64_t incremented_badge_count(std::int64_t current) {
  // The saturating step keeps the addition from overflowing at the int64 maximum; clamp then lifts
  // a zero or negative counter to 1 and caps it at 99999, so 0 gives 1 and 99999 stays 99999.
  const std::int64_t next =
      current == std::numeric_limits<std::int64_t>::max() ? current : current + 1;
  return std::clamp<std::int64_t>(next, 1, kMaxBadgeCount);
}

std::optional<std::string> badge_label_for_count(std::optional<std::int64_t> count) {
  // None, 0, -3 and 100000 all give no label, which removes the badge; 42 gives "42".
  if (!count || *count < 1 || *count > kMaxBadgeCount) return std::nullopt;
  return std::to_string(*count);
}

std::expected<std::optional<std::string>, std::string> badge_label_from_text(
    const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const char* begin = text->c_str();
  const char* end = begin + text->size();
  // Validated before trimming, because the g_utf8 walking calls below expect valid UTF-8.
  if (!g_utf8_validate(begin, static_cast<gssize>(text->size()), nullptr)) {
    return std::unexpected("Badge label is not valid UTF-8");
  }
  while (begin < end && g_unichar_isspace(g_utf8_get_char(begin))) begin = g_utf8_next_char(begin);
  // Trailing white space is removed one character at a time from the end; find_prev_char gives
  // null once no earlier character remains.
  while (end > begin) {
    const char* last = g_utf8_find_prev_char(begin, end);
    if (last == nullptr || !g_unichar_isspace(g_utf8_get_char(last))) break;
    end = last;
  }
  if (begin == end) return std::nullopt;
  // Counted in characters, not bytes, so sixteen two-byte characters (32 bytes) still pass.
  if (static_cast<std::size_t>(g_utf8_strlen(begin, end - begin)) > kMaxBadgeLabelLength) {
    return std::unexpected("Badge label must be " + std::to_string(kMaxBadgeLabelLength) +
                           " characters or fewer");
  }
  return std::string(begin, end);
}

std::expected<void, std::string> apply_badge_label(shell::App& app,
                                                   std::optional<std::string> label) {
  // App is captured by reference and must outlive the queued call; success is returned once the
  // label is queued, and the display step reports nothing back.
  app.run_on_main_thread([&app, label = std::move(label)] { shell::show_launcher_badge(app, label); });
  return {};
}

std::expected<void, std::string> apply_badge_count(shell::App& app,
                                                   std::optional<std::int64_t> count) {
  return apply_badge_label(app, badge_label_for_count(count));
}

}  // namespace velto
