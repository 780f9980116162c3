#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

namespace velto {

// Remembers the notifications of the last second, so that one message raised
// at the same moment by several windows of the same site shows once.
class Dedupe {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kCapacity = 64;
  static constexpr auto kWindow = std::chrono::seconds(1);

  // True when another window raised the same key within the last second;
  // otherwise the notification is recorded and the answer is false.
  bool is_repeat(const std::string& key, const std::string& label);
  // The same, at a given time (for callers that hold their own clock).
  bool is_repeat_at(const std::string& key, const std::string& label, Clock::time_point now);

  std::size_t size() const;

 private:
  // The clock is read after the lock is taken, so entries stay in time order.
  bool is_repeat_locked(const std::string& key, const std::string& label, Clock::time_point now);

  struct Entry {
    std::string key;
    std::string label;
    Clock::time_point at;
  };
  // A standard mutex cannot be left poisoned: a holder that fails releases
  // it as its scope unwinds, and the next caller uses the registry as is.
  mutable std::mutex lock_;
  std::deque<Entry> entries_;
};

// The key of a notification: its title and body, kept apart by U+001F.
std::string dedupe_key(const std::string& title, const std::string& body);

}  // namespace velto
