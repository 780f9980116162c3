#pragma once

#include <gio/gio.h>

#include <optional>

namespace velto {

// `--help` and `--version` print and end the program before anything
// starts, so they never open a window or reach a running copy.  Every other
// argument is ignored, as ever.  Returns the exit status when one was given.
std::optional<int> answer_info_options(int argc, char** argv, GResource* documents);

}  // namespace velto
