#include "app/setup/shortcut_debounce.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

using std::chrono::milliseconds;

TEST(ShortcutDebounce, LetsThroughOncePerIntervalFromTheLastAcceptedTrigger) {
  const auto start = ShortcutDebounce::Clock::time_point{} + std::chrono::hours(1);
  ShortcutDebounce debounce(start);
  struct Trigger {
    int at_ms;
    bool accepted;
  };
  const Trigger triggers[] = {
      {0, false},    // right after setup
      {299, false},  // still within the first 300 ms
      {300, true},   // 300 ms after setup
      {450, false},  // a second press (or the release) 150 ms later
      {599, false},  // rejected triggers do not move the window
      {600, true},   // 300 ms after the last accepted one
      {1000, true},
      {1299, false},
  };
  for (const auto& [at_ms, accepted] : triggers) {
    EXPECT_EQ(debounce.accept(start + milliseconds(at_ms)), accepted) << at_ms << " ms";
  }
}

}  // namespace
}  // namespace velto
