/*
 * Checks the saved window-state file and the size check on restore. serialize_window_states writes
 * a map from window label to WindowState as indented JSON. parse_window_states reads it back and
 * keeps only well-formed records. check_restored_size accepts a saved size or rejects it with a
 * message, comparing it against a minimum and the monitor's work area.
 */
#include <gtest/gtest.h>

#include "shell/desktop/window_state_file.h"

namespace velto::shell {
namespace {

TEST(WindowStateFile, WritesTheExactLayout) {
  WindowStates states;
  // Fields in order: width, height, x, y, prev_x, prev_y, maximized, visible, decorated,
  // fullscreen.
  states["velto"] = WindowState{1280, 820, -5, 40, 10, 20, false, true, true, false};
  // Two-space indent, keys in field order, and no trailing newline.
  EXPECT_EQ(serialize_window_states(states),
            "{\n"
            "  \"velto\": {\n"
            "    \"width\": 1280,\n"
            "    \"height\": 820,\n"
            "    \"x\": -5,\n"
            "    \"y\": 40,\n"
            "    \"prev_x\": 10,\n"
            "    \"prev_y\": 20,\n"
            "    \"maximized\": false,\n"
            "    \"visible\": true,\n"
            "    \"decorated\": true,\n"
            "    \"fullscreen\": false\n"
            "  }\n"
            "}");
}

TEST(WindowStateFile, RoundTripsSeveralWindows) {
  WindowStates states;
  states["velto"] = WindowState{800, 600, 1, 2, 3, 4, true, false, false, true};
  // Boundary values must survive the round trip: width at the uint32 maximum, and x and y at the
  // int32 minimum and maximum. The minimum is written as -2147483647 - 1 because the literal
  // 2147483648 does not fit in int.
  states["velto-1"] = WindowState{4294967295u, 1, -2147483647 - 1, 2147483647, 0, 0,
                                  false, false, true, false};
  const WindowStates back = parse_window_states(serialize_window_states(states));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back.at("velto").width, 800u);
  EXPECT_TRUE(back.at("velto").maximized);
  EXPECT_TRUE(back.at("velto").fullscreen);
  EXPECT_FALSE(back.at("velto").decorated);
  EXPECT_EQ(back.at("velto-1").width, 4294967295u);
  EXPECT_EQ(back.at("velto-1").x, -2147483647 - 1);
  EXPECT_EQ(back.at("velto-1").y, 2147483647);
}

TEST(WindowStateFile, DropsWhatIsDamagedAndKeepsTheRest) {
  // Empty text, non-JSON, a top-level array, truncated JSON and invalid UTF-8 each give an empty
  // map rather than an error.
  const char* garbage[] = {"", "not json", "[1,2]", "{\"velto\": ", "\xff\xfe"};
  for (const char* text : garbage) EXPECT_TRUE(parse_window_states(text).empty()) << text;

  // Records are judged one by one. A negative width, an x beyond int32, a record with missing
  // fields and a value that is not an object are each dropped, and only the valid record remains.
  const WindowStates states = parse_window_states(R"({
    "velto": {"width": 100, "height": 50, "x": 0, "y": 0, "prev_x": 0, "prev_y": 0,
              "maximized": false, "visible": true, "decorated": true, "fullscreen": false},
    "negative-size": {"width": -1, "height": 50, "x": 0, "y": 0, "prev_x": 0, "prev_y": 0,
              "maximized": false, "visible": true, "decorated": true, "fullscreen": false},
    "x-too-large": {"width": 1, "height": 50, "x": 2147483648, "y": 0, "prev_x": 0, "prev_y": 0,
              "maximized": false, "visible": true, "decorated": true, "fullscreen": false},
    "missing-field": {"width": 1, "height": 1},
    "not-a-record": 7
  })");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states.at("velto").width, 100u);
}

// Rules shown by the rows: the saved size is divided by the scale before comparing, so 3840x2080
// at scale 2 counts as 1920x1040. The result must be at least 200x120 and at most the work area,
// so 300x200 at scale 2 becomes 150x100 and fails. 0x0 passes, while a zero in only one dimension
// fails.
TEST(RestoredSize, FitsBetweenTheMinimumAndTheWorkArea) {
  struct Case {
    const char* name;
    std::uint32_t width, height;
    int scale;
    bool fits;
  };
  // Work area 1920x1040 logical pixels throughout.
  const Case cases[] = {
      {"an ordinary size", 1280, 820, 1, true},
      {"exactly the work area", 1920, 1040, 1, true},
      {"exactly the minimum", 200, 120, 1, true},
      {"physical pixels at scale 2", 3840, 2080, 2, true},
      {"one pixel wider than the work area", 1921, 600, 1, false},
      {"one pixel taller than the work area", 800, 1041, 1, false},
      {"too narrow", 199, 600, 1, false},
      {"too low", 205, 1, 1, false},
      {"the largest 32-bit signed size", 2147483647u, 2147483647u, 1, false},
      {"the largest 32-bit size", 4294967295u, 4294967295u, 1, false},
      {"below the minimum once scaled", 300, 200, 2, false},
      {"no size recorded yet", 0, 0, 1, true},
      {"no width", 0, 600, 1, false},
  };
  for (const Case& c : cases) {
    // Only whether a value is present is checked, not the value itself.
    EXPECT_EQ(check_restored_size(c.width, c.height, c.scale, 1920, 1040).has_value(), c.fits)
        << c.name;
  }
}

TEST(RestoredSize, SaysWhatWasSavedAndWhatFits) {
  auto result = check_restored_size(2147483647u, 2147483647u, 1, 1920, 1040);
  ASSERT_FALSE(result);
  // The message gives the saved size as stored, then the minimum and the work area.
  EXPECT_EQ(result.error(),
            "the saved size 2147483647x2147483647 is outside 200x120 to the monitor's work "
            "area of 1920x1040");
}

}  // namespace
}  // namespace velto::shell
