#pragma once

#include <optional>

namespace velto::shell {

class App;

// Shows a progress bar (0 to 1) on the app's launcher icon, or hides it, for
// docks that follow the LauncherEntry convention.
void show_launcher_progress(App& app, std::optional<double> fraction);

}  // namespace velto::shell
