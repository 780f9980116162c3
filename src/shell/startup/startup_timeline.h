#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velto::shell {

// Where start-up time goes.  With VELTO_TIMELINE=1 in the environment each
// milestone is written once to standard error as
//   [Velto] timeline: <milestone> at <monotonic ms> ms (+<ms since exec>)
// The monotonic clock is the one other programs read as CLOCK_MONOTONIC, so
// a harness that started the process can line the marks up with its own.
// Off by default: then a mark costs one cached flag test.
bool startup_timeline_enabled();

// Writes the milestone the first time it is reached; later calls are ignored.
void mark_startup(std::string_view milestone);

// The line a mark writes; separate so its shape can be checked.
std::string format_startup_mark(std::string_view milestone, double monotonic_ms,
                                std::optional<double> since_exec_ms);

// The milestone names, in the order a normal start reaches them.
namespace milestone {
inline constexpr std::string_view kProcessStart = "process start";
inline constexpr std::string_view kConfigParsed = "config parsed";
inline constexpr std::string_view kGtkReady = "gtk ready";
inline constexpr std::string_view kWindowBuilt = "window built";
inline constexpr std::string_view kLoadStarted = "load started";
// The new page replaced the old and its first layout is on the way.
inline constexpr std::string_view kFirstPaint = "load committed";
inline constexpr std::string_view kLoadFinished = "load finished";
inline constexpr std::string_view kWindowRevealed = "window revealed";
}  // namespace milestone

}  // namespace velto::shell
