/*
 * Checks how MultiWindowState numbers new window labels and how the counter wraps.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/setup/multi_window_state.h"

namespace velto {
namespace {

TEST(MultiWindowState, NumbersLabelsFromOneAndWrapsPastTheLargestCounter) {
  MultiWindowState registry(shell::ShellConfig{}, VeltoConfig{});
  EXPECT_EQ(registry.next_label(), "velto-1");
  EXPECT_EQ(registry.next_label(), "velto-2");
  // The counter is incremented before formatting, so max-1 yields the maximum, then wraps to 0 and
  // then 1.
  registry.window_counter = std::numeric_limits<std::uint32_t>::max() - 1;
  EXPECT_EQ(registry.next_label(), "velto-4294967295");
  EXPECT_EQ(registry.next_label(), "velto-0");
  EXPECT_EQ(registry.next_label(), "velto-1");
}

}  // namespace
}  // namespace velto
