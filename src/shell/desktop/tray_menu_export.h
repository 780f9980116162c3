#pragma once

#include <libdbusmenu-glib/server.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/desktop/tray_event.h"
#include "shell/gobject_ptr.h"

namespace velto::shell {

// A tray icon's menu as the desktop's panels read it: the com.canonical.dbusmenu
// interface at one object path of the session bus.  Choosing an item calls
// the handler with the item's id.
class TrayMenuExport {
 public:
  TrayMenuExport(std::string object_path, const std::vector<TrayMenuEntry>& entries,
                 TrayMenuHandler on_choice);
  TrayMenuExport(const TrayMenuExport&) = delete;
  TrayMenuExport& operator=(const TrayMenuExport&) = delete;
  ~TrayMenuExport();

  const std::string& object_path() const { return object_path_; }

 private:
  std::string object_path_;
  GObjectPtr<DbusmenuServer> server_;
  GObjectPtr<DbusmenuMenuitem> root_;
  // Shared with the items' handlers, which the server may outlive this
  // object with: emptied on destruction so a late click does nothing.
  std::shared_ptr<TrayMenuHandler> on_choice_;
};

}  // namespace velto::shell
