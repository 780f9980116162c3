/*
 * Tracks running downloads under ids that begin hands out, update refreshes and end removes;
 * fraction combines them into one value for the launcher. Ids count up from 1 and are not reused,
 * so an update after end finds nothing and is ignored.
 */
#include "app/invoke/download_progress.h"

namespace velto {

std::uint64_t DownloadProgress::begin(Clock::time_point now) {
  const std::uint64_t id = next_id_++;
  running_[id] = Entry{now, 0, std::nullopt};
  return id;
}

void DownloadProgress::update(std::uint64_t id, std::uint64_t written,
                              std::optional<std::uint64_t> total) {
  auto it = running_.find(id);
  if (it == running_.end()) return;
  it->second.written = written;
  it->second.total = total;
}

void DownloadProgress::end(std::uint64_t id) { running_.erase(id); }

std::optional<double> DownloadProgress::fraction(Clock::time_point now) const {
  std::uint64_t written = 0;
  std::uint64_t total = 0;
  bool long_running = false;
  for (const auto& [id, entry] : running_) {
    // One download past the quiet period is enough to show the bar for all of them; an empty map
    // gives none.
    if (now - entry.started >= kQuietPeriod) long_running = true;
    if (entry.total && *entry.total > 0) {
      // Unknown or zero totals are left out, and written is capped at the total. Example: 50 of
      // 100 plus one of unknown size gives 0.5.
      written += std::min(entry.written, *entry.total);
      total += *entry.total;
    }
  }
  if (!long_running) return std::nullopt;
  // Sizes unknown: a bar at zero still says that something is under way.
  if (total == 0) return 0.0;
  return static_cast<double>(written) / static_cast<double>(total);
}

}  // namespace velto
