#include <gtest/gtest.h>

#include "shell/startup/startup_timeline.h"

namespace velto::shell {
namespace {

TEST(StartupTimeline, LineShape) {
  EXPECT_EQ(format_startup_mark("load started", 12345.6789, 321.04),
            "[Velto] timeline: load started at 12345.679 ms (+321.0 ms)\n");
  // Without /proc the offset from exec is left out, the rest stays.
  EXPECT_EQ(format_startup_mark("gtk ready", 7.0, std::nullopt),
            "[Velto] timeline: gtk ready at 7.000 ms\n");
}

}  // namespace
}  // namespace velto::shell
