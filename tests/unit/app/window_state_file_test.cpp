#include <gtest/gtest.h>

#include "shell/desktop/window_state_file.h"

namespace velto::shell {
namespace {

TEST(WindowStateFile, WritesTheExactLayout) {
  WindowStates states;
  states["velto"] = WindowState{1280, 820, -5, 40, 10, 20, false, true, true, false};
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
  const char* garbage[] = {"", "not json", "[1,2]", "{\"velto\": ", "\xff\xfe"};
  for (const char* text : garbage) EXPECT_TRUE(parse_window_states(text).empty()) << text;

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

}  // namespace
}  // namespace velto::shell
