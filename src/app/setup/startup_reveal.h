#pragma once

#include <atomic>
#include <memory>

namespace velto {

namespace shell {
class Window;
}

// A window whose page never finishes loading is still shown after this long.
inline constexpr unsigned kFallbackRevealMs = 3000;

// Whether the main window no longer needs the automatic start-up reveal:
// set by that reveal and by every explicit show or hide, so a user's action
// always wins over the automatic one.
using StartupRevealed = std::shared_ptr<std::atomic<bool>>;

inline StartupRevealed make_startup_revealed() { return std::make_shared<std::atomic<bool>>(false); }

inline void mark_startup_revealed(const StartupRevealed& flag) {
  flag->store(true, std::memory_order_release);
}

// Shows the window unless the flag was already set; at most once per run.
void reveal_startup_window(const StartupRevealed& flag, shell::Window& window);

// Shows and focuses a window that is not visible yet.
void reveal_window(shell::Window& window);

}  // namespace velto
