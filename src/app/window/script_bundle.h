#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "app/config/velto_config.h"
#include "shell/window/window_options.h"

namespace velto {

enum class Frames { All, Main };

// One page script of the bundle: its file, the frames it runs in, and
// whether a window built from this entry gets it.
struct BundledScript {
  std::string_view file;
  Frames frames;
  bool (*included)(const WindowConfig&);
};

// The page scripts in install order; the config object comes before them all.
std::span<const BundledScript> bundled_scripts();

// The scripts every window runs at document start, in order, with the
// frames each one runs in.  Built from the first window entry for every
// window, popups included.
std::vector<shell::InitScript> make_script_bundle(const WindowConfig& window);

}  // namespace velto
