#pragma once

namespace velto {

namespace shell {
class App;
}

// What the tray and the activation shortcut do to all the app's windows at
// once.  Failures of single windows are ignored.
void hide_all_windows(shell::App& app);
// Unminimizes and shows every window, then focuses the main one (or, when it
// is gone, the first window there is).
void show_all_windows(shell::App& app);
// Hides all when any window is on screen (visible and not minimized),
// otherwise shows all.
void toggle_all_windows(shell::App& app);

}  // namespace velto
