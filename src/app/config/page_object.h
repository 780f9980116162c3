#pragma once

#include <string>

#include "app/config/velto_config.h"

namespace velto {

// The first window entry as compact JSON, keys in field order, numbers of
// the floating-point fields always with a fractional part.
std::string window_config_json(const WindowConfig& window);

// "window.veltoConfig = " followed by window_config_json: the first script
// every frame of every window runs.
std::string page_object_text(const WindowConfig& window);

}  // namespace velto
