/*
 * Writes start-up milestones to standard error when the environment turns the timeline on.
 * mark_startup reads CLOCK_MONOTONIC and, under one process-wide mutex, uses a set of reached
 * names so each milestone is written at most once. The first mark also estimates when the process
 * began from /proc and emits a "process start" line for it. Later lines then carry their offset
 * from that start. Lines are built by format_startup_mark and written after the lock is released.
 */
#include "shell/startup/startup_timeline.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

namespace velto::shell {

namespace {

double clock_ms(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// How long ago the kernel started this process, from /proc (in clock ticks
// since boot, so good to 10 ms); nothing when /proc cannot tell.
std::optional<double> ms_since_exec() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name sits in parentheses and may itself hold spaces or ')', so the last ')' marks
  // where the numbered fields resume.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // After the name: state is field 3, start time field 22.
  for (int index = 3; index <= 22 && fields >> field; ++index) {
    if (index != 22) continue;
    const long ticks_per_second = sysconf(_SC_CLK_TCK);
    if (ticks_per_second <= 0) return std::nullopt;
    const double started_ms = std::strtod(field.c_str(), nullptr) * 1000.0 /
                              static_cast<double>(ticks_per_second);
    return clock_ms(CLOCK_BOOTTIME) - started_ms;
  }
  return std::nullopt;
}

struct Timeline {
  std::mutex lock;
  std::set<std::string, std::less<>> reached;
  std::optional<double> exec_monotonic_ms;
};

Timeline& timeline() {
  static Timeline instance;
  return instance;
}

}  // namespace

bool startup_timeline_enabled() {
  // Read once; only the exact value "1" turns the timeline on.
  static const bool enabled = [] {
    const char* value = std::getenv("VELTO_TIMELINE");
    return value != nullptr && std::string_view(value) == "1";
  }();
  return enabled;
}

std::string format_startup_mark(std::string_view milestone, double monotonic_ms,
                                std::optional<double> since_exec_ms) {
  char numbers[96];
  if (since_exec_ms) {
    std::snprintf(numbers, sizeof numbers, " at %.3f ms (+%.1f ms)\n", monotonic_ms, *since_exec_ms);
  } else {
    std::snprintf(numbers, sizeof numbers, " at %.3f ms\n", monotonic_ms);
  }
  return "[Velto] timeline: " + std::string(milestone) + numbers;
}

void mark_startup(std::string_view name) {
  if (!startup_timeline_enabled()) return;
  const double now = clock_ms(CLOCK_MONOTONIC);
  Timeline& t = timeline();
  std::string lines;
  {
    std::lock_guard guard(t.lock);
    // If /proc cannot tell, the start stays unknown and is tried again on the next mark; lines
    // written meanwhile have no "+" offset.
    if (!t.exec_monotonic_ms) {
      // The first mark also places the process's own start on the clock.
      if (auto ago = ms_since_exec()) {
        t.exec_monotonic_ms = now - *ago;
        t.reached.emplace(milestone::kProcessStart);
        lines += format_startup_mark(milestone::kProcessStart, *t.exec_monotonic_ms, 0.0);
      }
    }
    // A milestone already reached returns here and writes nothing.
    if (!t.reached.emplace(name).second) return;
    std::optional<double> since;
    if (t.exec_monotonic_ms) since = now - *t.exec_monotonic_ms;
    lines += format_startup_mark(name, now, since);
  }
  // Writing after the lock is released keeps the stderr write outside the critical section.
  std::fputs(lines.c_str(), stderr);
}

}  // namespace velto::shell
