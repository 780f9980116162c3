#pragma once

#include <vector>

#include "app/config/velto_config.h"
#include "shell/window/window_options.h"

namespace velto {

// The scripts every window runs at document start, in order, with the
// frames each one runs in.  Built from the first window entry for every
// window, popups included.
std::vector<shell::InitScript> make_script_bundle(const WindowConfig& window);

}  // namespace velto
