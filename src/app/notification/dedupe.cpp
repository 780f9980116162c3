/*
 * Both public checks take the one mutex and hand over to is_repeat_locked, which prunes, tests and
 * records in a single step. Entries sit in a deque, oldest first, capped at kCapacity.
 */
#include "app/notification/dedupe.h"

#include <algorithm>

namespace velto {

bool Dedupe::is_repeat(const std::string& key, const std::string& label) {
  std::lock_guard guard(lock_);
  return is_repeat_locked(key, label, Clock::now());
}

bool Dedupe::is_repeat_at(const std::string& key, const std::string& label, Clock::time_point now) {
  std::lock_guard guard(lock_);
  return is_repeat_locked(key, label, now);
}

bool Dedupe::is_repeat_locked(const std::string& key, const std::string& label,
                              Clock::time_point now) {
  std::erase_if(entries_, [now](const Entry& entry) {
    // A time earlier than an entry, possible through is_repeat_at, counts as age zero, so the
    // entry is kept.
    const auto age = std::max(now - entry.at, Clock::duration::zero());
    return age >= kWindow;
  });
  const bool repeat = std::ranges::any_of(entries_, [&](const Entry& entry) {
    // The same key from the same window is not a repeat; each such raise is recorded again.
    return entry.key == key && entry.label != label;
  });
  if (repeat) return true;
  // At 64 entries the oldest is dropped to make room, even if it is still inside the window.
  if (entries_.size() >= kCapacity) entries_.pop_front();
  entries_.push_back({key, label, now});
  return false;
}

std::size_t Dedupe::size() const {
  std::lock_guard guard(lock_);
  return entries_.size();
}

std::string dedupe_key(const std::string& title, const std::string& body) {
  return title + '\x1f' + body;
}

}  // namespace velto
