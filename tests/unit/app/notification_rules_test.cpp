/*
 * Checks the notification rules. validate_id limits ids to 1-64 bytes of ASCII letters, digits,
 * '-' and '_'. notification_identifier joins a label and an id with '|'. Dedupe treats the same
 * text from another window within one second as a repeat, holds the newest 64 entries, and gives
 * one first sighting under concurrent calls.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "app/notification/dedupe.h"
#include "app/notification/validate_id.h"

namespace velto {
namespace {

using namespace std::chrono_literals;

TEST(ValidateId, LengthAndCharacters) {
  const std::string length = "Notification id must be 1-64 characters";
  const std::string characters = "Notification id must be alphanumeric, '-' or '_'";
  // nullopt means valid. The 65-byte case with a two-byte letter reports length, not characters,
  // so length is checked first and counted in bytes. '|' is refused, so an id never contains the
  // separator.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {std::string(64, 'a'), std::nullopt},
      {"velto-12-k3j9x_Z", std::nullopt},
      {std::string(65, 'a'), length},
      {"", length},
      {"velto|1", characters},
      {"caf\xc3\xa9", characters},
      {"a b", characters},
      {"a'b", characters},
      {std::string(63, 'a') + "\xc3\xa9", length},  // 65 bytes: the length is in bytes
  };
  for (const auto& [id, expected] : cases) EXPECT_EQ(validate_id(id), expected) << id;
}

TEST(NotificationIdentifier, LabelBarId) {
  EXPECT_EQ(notification_identifier("velto-2", "n-1"), "velto-2|n-1");
}

TEST(Dedupe, AnotherWindowWithinTheSecondIsARepeat) {
  Dedupe dedupe;
  const auto t0 = Dedupe::Clock::now();
  const std::string key = dedupe_key("Title", "Body");
  // The first sighting is recorded. The same key from another window 200 ms later is a repeat but
  // is not recorded, so by 1.2 s the only entry has aged out.
  EXPECT_FALSE(dedupe.is_repeat_at(key, "velto", t0));
  EXPECT_TRUE(dedupe.is_repeat_at(key, "velto-1", t0 + 200ms));
  // The repeat was not recorded: only the first window's entry is there.
  EXPECT_EQ(dedupe.size(), 1u);
  // 1.2 s later the first has aged out.
  EXPECT_FALSE(dedupe.is_repeat_at(key, "velto-1", t0 + 1200ms));
}

TEST(Dedupe, AnEntryOfExactlyOneSecondHasAgedOut) {
  Dedupe dedupe;
  const auto t0 = Dedupe::Clock::now();
  EXPECT_FALSE(dedupe.is_repeat_at("k", "velto", t0));
  EXPECT_TRUE(dedupe.is_repeat_at("k", "velto-1", t0 + 999ms));
  // An age of exactly 1000 ms no longer counts as a repeat, so an entry counts only while it is
  // under one second old.
  EXPECT_FALSE(dedupe.is_repeat_at("k", "velto-1", t0 + 1000ms));
}

TEST(Dedupe, SameWindowAndOtherTextsAreNotRepeats) {
  Dedupe dedupe;
  const auto t0 = Dedupe::Clock::now();
  EXPECT_FALSE(dedupe.is_repeat_at(dedupe_key("T", "B"), "velto", t0));
  // The same window is never its own repeat, but each call records a new entry.
  EXPECT_FALSE(dedupe.is_repeat_at(dedupe_key("T", "B"), "velto", t0 + 100ms));
  EXPECT_EQ(dedupe.size(), 2u);  // recorded once more
  EXPECT_FALSE(dedupe.is_repeat_at(dedupe_key("T", "other"), "velto-1", t0 + 150ms));
  // Title and body are joined with a 0x1F byte between them.
  EXPECT_EQ(dedupe_key("Title", "Body"), "Title\x1f" "Body");
}

TEST(Dedupe, HoldsTheNewestSixtyFour) {
  Dedupe dedupe;
  const auto t0 = Dedupe::Clock::now();
  // Seventy distinct keys 1 ms apart: k0 to k5 are evicted as the oldest, leaving 64.
  for (int i = 0; i < 70; ++i) {
    EXPECT_FALSE(dedupe.is_repeat_at("k" + std::to_string(i), "velto", t0 + i * 1ms));
  }
  EXPECT_EQ(dedupe.size(), 64u);
  const auto later = t0 + 80ms;
  EXPECT_FALSE(dedupe.is_repeat_at("k5", "velto-1", later));   // dropped as oldest
  EXPECT_TRUE(dedupe.is_repeat_at("k69", "velto-1", later));   // still held
}

TEST(Dedupe, AClockReadingBeforeAnEntryCountsAsAgeZero) {
  Dedupe dedupe;
  const auto t0 = Dedupe::Clock::now();
  // The entry is stamped 5 s after t0, so asking at t0 gives a negative age, which counts as 0 and
  // so still as a repeat.
  EXPECT_FALSE(dedupe.is_repeat_at("k", "velto", t0 + 5s));
  EXPECT_TRUE(dedupe.is_repeat_at("k", "velto-1", t0));
}

TEST(Dedupe, ConcurrentWindowsSeeOneFirst) {
  Dedupe dedupe;
  std::atomic<int> firsts{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    // Eight threads post the same key under different labels through is_repeat, which uses the
    // real clock. Exactly one must see it first.
    threads.emplace_back([&, i] {
      if (!dedupe.is_repeat("same", "velto-" + std::to_string(i))) ++firsts;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(firsts.load(), 1);
}

}  // namespace
}  // namespace velto
