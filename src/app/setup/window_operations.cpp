/*
 * Acts on every window of the app at once for the tray menu and the activation shortcut: it hides
 * them, shows them with focus, or toggles, choosing one of those from their current state.
 */
#include "app/setup/window_operations.h"

#include "app/window/window_labels.h"
#include "shell/app.h"

namespace velto {

void hide_all_windows(shell::App& app) {
  for (shell::Window* window : app.windows()) window->hide();
}

void show_all_windows(shell::App& app) {
  const auto windows = app.windows();
  for (shell::Window* window : windows) {
    window->unminimize();
    window->show();
  }
  shell::Window* focused = app.window(kMainWindowLabel);
  if (focused == nullptr && !windows.empty()) focused = windows.front();
  if (focused != nullptr) focused->set_focus();
}

void toggle_all_windows(shell::App& app) {
  for (shell::Window* window : app.windows()) {
    // A query that fails counts as "not visible" and "not minimized".
    const bool visible = window->is_visible().value_or(false);
    // One window on screen is enough to hide them all, so the loop stops at the first one found.
    const bool minimized = window->is_minimized().value_or(false);
    if (visible && !minimized) {
      hide_all_windows(app);
      return;
    }
  }
  show_all_windows(app);
}

}  // namespace velto
