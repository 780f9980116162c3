#pragma once

#include <chrono>
#include <mutex>

namespace velto {

// Lets a shortcut through at most once per 300 ms, counted from the last
// trigger it let through (the first window opens at creation).  A key
// press and its release, or a key's auto-repeat, therefore act once.
class ShortcutDebounce {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kInterval{300};

  explicit ShortcutDebounce(Clock::time_point created) : last_accepted_(created) {}

  // True when the trigger at `now` counts; it then starts the next interval.
  bool accept(Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (now - last_accepted_ < kInterval) return false;
    last_accepted_ = now;
    return true;
  }

 private:
  std::mutex mutex_;
  Clock::time_point last_accepted_;
};

}  // namespace velto
