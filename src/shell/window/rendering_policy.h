#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velto::shell {

// Whether WebKit composites pages with OpenGL.  With a software renderer
// (Mesa's llvmpipe, softpipe or swrast, as on virtual machines, remote
// desktops and many thin clients) or no GL at all, compositing costs a
// great deal of memory and start-up time and draws nothing better, so it is
// switched off there; machines with a GPU keep it.
//
// VELTO_HARDWARE_ACCELERATION=always|never overrides the choice, "auto" (or
// unset) keeps it; any other value is ignored with one line on standard error.
enum class Acceleration { Auto, Always, Never };

// What the variable's value asks for; nothing for a value it does not know.
std::optional<Acceleration> parse_acceleration_override(std::string_view value);

// What the rendering hints in the environment and the machine's GPU device
// nodes say, as plain facts, so the decision can be checked without a GPU.
struct GraphicsFacts {
  std::string libgl_always_software;  // LIBGL_ALWAYS_SOFTWARE
  std::string gallium_driver;         // GALLIUM_DRIVER
  bool has_gpu_device = false;        // a DRM render node or a vendor GPU device
};

// True when GL, if there is any, renders in software.
bool renders_in_software(const GraphicsFacts& facts);

// What to do in this process's web views, decided once: Never or Always to
// set the engine's policy so, Auto to leave the engine's own default.
Acceleration chosen_acceleration();

}  // namespace velto::shell
