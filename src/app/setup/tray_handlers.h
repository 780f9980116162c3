#pragma once

#include "app/setup/startup_reveal.h"
#include "app/setup/startup_values.h"
#include "shell/app.h"
#include "shell/desktop/tray_event.h"

namespace velto {

// What the tray menu's items do: open a window, hide, show, or save the
// windows' state and quit.
shell::TrayMenuHandler make_tray_menu_handler(shell::App& app, StartupValues values,
                                              StartupRevealed revealed);

// A left click on the icon, on release, shows or hides all windows; every
// other event is ignored.
shell::TrayEventHandler make_tray_icon_handler(shell::App& app, StartupRevealed revealed);

}  // namespace velto
