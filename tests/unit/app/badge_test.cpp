/*
 * Checks the dock badge helpers. Incrementing keeps the count in 1..99999. Only counts in that
 * range produce a label. Free text is trimmed and limited to sixteen characters, counted by code
 * point rather than by byte.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/invoke/badge.h"

namespace velto {
namespace {

TEST(Badge, IncrementStaysBetweenOneAndTheMaximum) {
  EXPECT_EQ(incremented_badge_count(0), 1);
  EXPECT_EQ(incremented_badge_count(2), 3);
  // A negative count restarts at 1 instead of counting up from below zero.
  EXPECT_EQ(incremented_badge_count(-40), 1);
  EXPECT_EQ(incremented_badge_count(99998), 99999);
  EXPECT_EQ(incremented_badge_count(99999), 99999);
  // The largest int64 must clamp without overflowing.
  EXPECT_EQ(incremented_badge_count(std::numeric_limits<std::int64_t>::max()), 99999);
}

TEST(Badge, CountsOutsideTheRangeClearTheBadge) {
  EXPECT_EQ(badge_label_for_count(5), "5");
  EXPECT_EQ(badge_label_for_count(99999), "99999");
  // Zero, negative, above-range and absent counts all clear the badge.
  for (std::optional<std::int64_t> none : {std::optional<std::int64_t>(0),
                                           std::optional<std::int64_t>(-3),
                                           std::optional<std::int64_t>(100000),
                                           std::optional<std::int64_t>()}) {
    EXPECT_EQ(badge_label_for_count(none), std::nullopt);
  }
}

TEST(Badge, LabelsAreTrimmedAndLimitedToSixteenCharacters) {
  using Result = std::expected<std::optional<std::string>, std::string>;
  EXPECT_EQ(badge_label_from_text("  ok \t"), Result(std::string("ok")));
  EXPECT_EQ(badge_label_from_text("\u3000\u00a0"), Result(std::nullopt));  // Unicode spaces
  EXPECT_EQ(badge_label_from_text(""), Result(std::nullopt));
  EXPECT_EQ(badge_label_from_text(std::nullopt), Result(std::nullopt));
  // Fifteen two-byte letters plus one three-byte sign are 33 bytes but 16 characters, so this
  // label must pass.
  const std::string sixteen_multibyte = "ééééééééééééééé€";
  EXPECT_EQ(badge_label_from_text(sixteen_multibyte), Result(sixteen_multibyte));
  // Seventeen ASCII characters fail with the exact error text checked below.
  auto long_label = badge_label_from_text("seventeen chars!!");
  ASSERT_FALSE(long_label);
  EXPECT_EQ(long_label.error(), "Badge label must be 16 characters or fewer");
}

}  // namespace
}  // namespace velto
