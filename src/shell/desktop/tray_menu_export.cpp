/*
 * Builds a dbusmenu tree with one enabled, visible child of the root per entry and serves it at
 * the object path. Each item's activation lambda holds its own copy of the entry id and the shared
 * choice handler, so a click calls on_choice with that id.
 */
#include "shell/desktop/tray_menu_export.h"

#include <libdbusmenu-glib/menuitem.h>

#include "shell/signal.h"

namespace velto::shell {

TrayMenuExport::TrayMenuExport(std::string object_path, const std::vector<TrayMenuEntry>& entries,
                               TrayMenuHandler on_choice)
    : object_path_(std::move(object_path)),
      on_choice_(std::make_shared<TrayMenuHandler>(std::move(on_choice))) {
  root_ = GObjectPtr<DbusmenuMenuitem>::adopt(dbusmenu_menuitem_new());
  for (const TrayMenuEntry& entry : entries) {
    auto item = GObjectPtr<DbusmenuMenuitem>::adopt(dbusmenu_menuitem_new());
    dbusmenu_menuitem_property_set(item.get(), DBUSMENU_MENUITEM_PROP_LABEL, entry.label.c_str());
    dbusmenu_menuitem_property_set_bool(item.get(), DBUSMENU_MENUITEM_PROP_ENABLED, TRUE);
    dbusmenu_menuitem_property_set_bool(item.get(), DBUSMENU_MENUITEM_PROP_VISIBLE, TRUE);
    connect_signal<void(DbusmenuMenuitem*, guint)>(
        item.get(), DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED,
        [on_choice = on_choice_, id = entry.id](DbusmenuMenuitem*, guint) {
          // An emptied handler, after destruction, makes this a no-op.
          if (*on_choice) (*on_choice)(id);
        });
    dbusmenu_menuitem_child_append(root_.get(), item.get());
  }
  // The server is created and given the root only after every child has been appended.
  server_ = GObjectPtr<DbusmenuServer>::adopt(dbusmenu_server_new(object_path_.c_str()));
  dbusmenu_server_set_root(server_.get(), root_.get());
}

// The handler is emptied instead of disconnecting each item's signal, so any activation that
// arrives later does nothing.
TrayMenuExport::~TrayMenuExport() { *on_choice_ = nullptr; }

}  // namespace velto::shell
