#pragma once

#include <string>
#include <variant>
#include <vector>

namespace velto::shell {

// An item of the app's own: choosing it (or pressing its accelerator) sends
// its id to the menu-event hook.  It is also an application action named
// after the id with "-" for "_" ("copy_url" is "app.copy-url", as action
// names allow no "_"), so the desktop and `gapplication action` can trigger it.
struct CustomItem {
  std::string id;
  std::string label;
  bool enabled = true;
  // GTK accelerator syntax ("<Primary><Shift>v"); empty for none.
  std::string accelerator;
  // True: the app binds the key.  False: the key is only shown, because the
  // page already answers it and binding it too would act twice.
  bool binds_accelerator = false;
};

// Items whose behaviour belongs to the desktop, not to the app: they act on
// the app's windows directly and send nothing to the menu-event hook.
enum class StandardAction {
  About,
  Hide,
  ShowAll,
  Quit,
  CloseWindow,
  Undo,
  Redo,
  Cut,
  Copy,
  Paste,
  SelectAll,
  Fullscreen,
  Minimize,
  Maximize,
};

struct StandardItem {
  StandardAction action;
  std::string label;  // empty: the desktop's own label
};

struct Separator {};

using MenuEntry = std::variant<CustomItem, StandardItem, Separator>;

struct Submenu {
  std::string title;
  std::vector<MenuEntry> entries;
};

using MenuBar = std::vector<Submenu>;

}  // namespace velto::shell
