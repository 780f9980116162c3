#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace velto::shell {

// Which parts of a window's state are restored.  The file always carries
// every field; the flags only choose what is applied.
enum StateFlags : std::uint32_t {
  kStateSize = 1,
  kStatePosition = 2,
  kStateMaximized = 4,
  kStateVisible = 8,
  kStateDecorations = 16,
  kStateFullscreen = 32,
};

struct WindowState {
  std::uint32_t width = 0;   // inner size, physical pixels
  std::uint32_t height = 0;
  std::int32_t x = 0;        // outer position, physical pixels
  std::int32_t y = 0;
  std::int32_t prev_x = 0;   // position before the window was last maximized
  std::int32_t prev_y = 0;
  bool maximized = false;
  bool visible = false;
  bool decorated = true;
  bool fullscreen = false;
};

using WindowStates = std::map<std::string, WindowState, std::less<>>;

inline constexpr std::string_view kWindowStateFileName = ".window-state.json";

// Reads the file's text.  Anything that is not a well-formed record is
// dropped: a damaged file costs the remembered geometry, never the start.
WindowStates parse_window_states(std::string_view text);

// Pretty-printed with two-space indentation, fields in file order.
std::string serialize_window_states(const WindowStates& states);

}  // namespace velto::shell
