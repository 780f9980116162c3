/*
 * Checks DownloadProgress, which merges all running downloads into one fraction. The fraction
 * stays hidden until a download has run for a second. It is the combined received bytes over the
 * combined expected bytes, is 0 when sizes are unknown, and is capped at 1.
 */
#include "app/invoke/download_progress.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

using namespace std::chrono_literals;

TEST(DownloadProgress, QuietForTheFirstSecondThenTheSharedFraction) {
  DownloadProgress progress;
  const auto t0 = DownloadProgress::Clock::now();
  const auto a = progress.begin(t0);
  progress.update(a, 25, 100);
  EXPECT_EQ(progress.fraction(t0 + 500ms), std::nullopt);
  EXPECT_DOUBLE_EQ(*progress.fraction(t0 + 1s), 0.25);
  const auto b = progress.begin(t0 + 1s);
  progress.update(b, 75, 300);
  // Once a has passed a second, b counts too even at 0.5 s: (25+75)/(100+300) = 0.25.
  EXPECT_DOUBLE_EQ(*progress.fraction(t0 + 1500ms), 100.0 / 400.0);
  progress.end(a);
  // The one left has not run a second yet.
  EXPECT_EQ(progress.fraction(t0 + 1500ms), std::nullopt);
  progress.end(b);
  EXPECT_EQ(progress.fraction(t0 + 5s), std::nullopt);
}

TEST(DownloadProgress, UnknownSizesShowAnEmptyBarAndOverrunsAreCapped) {
  DownloadProgress progress;
  const auto t0 = DownloadProgress::Clock::now();
  const auto a = progress.begin(t0);
  // An unknown total shows 0.0 rather than hiding the bar.
  progress.update(a, 500, std::nullopt);
  EXPECT_DOUBLE_EQ(*progress.fraction(t0 + 2s), 0.0);
  const auto b = progress.begin(t0);
  progress.update(b, 900, 100);
  // 900 of 100 bytes overruns, and the combined result is capped at 1.0.
  EXPECT_DOUBLE_EQ(*progress.fraction(t0 + 2s), 1.0);
}

}  // namespace
}  // namespace velto
