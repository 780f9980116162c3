#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

namespace velto {

// The progress of all running downloads together, as the launcher shows it:
// nothing for the first second of a download (short ones would only flicker),
// then the bytes written over the bytes expected of those that said their size.
class DownloadProgress {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kQuietPeriod = std::chrono::seconds(1);

  std::uint64_t begin(Clock::time_point now);
  void update(std::uint64_t id, std::uint64_t written, std::optional<std::uint64_t> total);
  void end(std::uint64_t id);
  // The fraction to show now, or none to hide the bar.
  std::optional<double> fraction(Clock::time_point now) const;

 private:
  struct Entry {
    Clock::time_point started;
    std::uint64_t written = 0;
    std::optional<std::uint64_t> total;
  };
  std::uint64_t next_id_ = 1;
  std::map<std::uint64_t, Entry> running_;
};

}  // namespace velto
