#pragma once

#include <optional>
#include <string>

namespace velto::shell {

class App;

// Shows a badge on the app's launcher icon, or removes it.  Docks that follow
// the LauncherEntry convention (KDE Plasma, Ubuntu Dock, Dash to Dock) show
// numbers; any other label is kept for the tray item, which can show text.
void show_launcher_badge(App& app, const std::optional<std::string>& label);

// The label last shown, for the tray.
struct LauncherBadgeLabel {
  std::optional<std::string> text;
};

}  // namespace velto::shell
