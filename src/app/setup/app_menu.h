#pragma once

#include <string_view>

#include "shell/menu/menu_bar.h"

namespace velto {

// The version of the tool that builds these apps, shown in the Help menu.
inline constexpr std::string_view kWrapperVersion = "3.18.0";

struct MenuOptions {
  bool multi_window = false;  // File starts with "New Window"
  bool enable_find = false;   // Edit carries the find items
  // The page scripts answer the control-key history, reload and zoom keys
  // themselves; with them switched off the menu shows no key for those.
  bool page_shortcuts = true;
};

// The application menu, left to right, every entry in order.  The desktop's
// Services and Hide Others have no meaning on Linux and are left out.
shell::MenuBar build_app_menu(const MenuOptions& options);

}  // namespace velto
