#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "shell/desktop/window_state_file.h"

namespace velto::shell {

class Window;

// Remembers each window's geometry in ".window-state.json" in the app's local
// data folder: read once at start, applied when a window is built (before it
// is first shown), tracked while it lives and written at exit.
class WindowStateService {
 public:
  WindowStateService(std::uint32_t restore_flags);

  std::uint32_t restore_flags() const { return restore_flags_; }
  void set_folder(std::string folder);

  // Applies the remembered state under the restore flags to a window that is
  // not yet shown.
  void restore(Window& window);
  // Records the parts of the window's current state the service remembers
  // (called on every geometry change and before the window goes away).
  void track(const Window& window) { track(window, restore_flags_); }
  // Records the parts under these flags; the others keep what was recorded.
  void track(const Window& window, std::uint32_t flags);
  // Writes the file with every window's latest state.
  std::expected<void, std::string> save();
  // Records these parts of each window's state now and writes the file.
  std::expected<void, std::string> save(const std::vector<Window*>& windows, std::uint32_t flags);

 private:
  void load_once();

  std::uint32_t restore_flags_;
  std::optional<std::string> folder_;
  bool loaded_ = false;
  WindowStates states_;
};

}  // namespace velto::shell
