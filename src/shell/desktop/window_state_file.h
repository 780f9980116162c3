#pragma once

#include <cstdint>
#include <expected>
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

// The smallest window a remembered size may give, in logical pixels: below
// it a window is of no use and hard to find again.
inline constexpr int kMinRestoredWidth = 200;
inline constexpr int kMinRestoredHeight = 120;

// Whether a remembered size (physical pixels, at this scale) may come back on
// a monitor whose work area is this large (logical pixels): no smaller than
// the minimum, no larger than the work area.  A record without a size (0x0)
// passes.  The error says why not.
std::expected<void, std::string> check_restored_size(std::uint32_t width, std::uint32_t height,
                                                     int scale, int work_area_width,
                                                     int work_area_height);

// Reads the file's text.  Anything that is not a well-formed record is
// dropped: a damaged file costs the remembered geometry, never the start.
WindowStates parse_window_states(std::string_view text);

// Pretty-printed with two-space indentation, fields in file order.
std::string serialize_window_states(const WindowStates& states);

}  // namespace velto::shell
