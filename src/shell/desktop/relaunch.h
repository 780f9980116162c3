#pragma once

#include <expected>
#include <string>

namespace velto::shell {

// Arranges for this program to start again, as a new process, once this one
// has ended.  The new copy waits until every trace of this one is gone (its
// session-bus name above all, or a single-instance app would hand its launch
// to the copy that is just exiting), so the caller must exit next.
std::expected<void, std::string> relaunch_after_exit();

}  // namespace velto::shell
