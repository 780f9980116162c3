#pragma once

#include <gio/gio.h>

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "shell/desktop/tray_event.h"
#include "shell/gobject_ptr.h"
#include "shell/image.h"

namespace velto::shell {

// A tray item as KDE Plasma, GNOME's AppIndicator extension, waybar and
// other StatusNotifier hosts show it: the org.kde.StatusNotifierItem object
// under a bus name of its own.  "ItemIsMenu" is false, so a host reports a
// left click as Activate; the menu lives at `menu_path` (com.canonical.dbusmenu).
class StatusNotifierItem {
 public:
  struct Description {
    std::string id;     // stable across runs: the application identifier
    std::string title;  // the product name
    std::string menu_path;
    Image icon;         // may be empty
    std::string label;  // text beside the icon, may be empty
  };

  static std::expected<std::unique_ptr<StatusNotifierItem>, std::string> create(
      GDBusConnection* bus, Description description, TrayEventHandler on_event);
  StatusNotifierItem(const StatusNotifierItem&) = delete;
  StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;
  ~StatusNotifierItem();

  const std::string& bus_name() const { return bus_name_; }

  // Announces the item to the StatusNotifierWatcher now on the bus; `done`
  // learns whether the watcher took it.
  void register_with_watcher(std::function<void(bool ok, const std::string& error)> done);

  void set_label(const std::string& label);

 private:
  StatusNotifierItem(GDBusConnection* bus, Description description, TrayEventHandler on_event);
  GVariant* property(const char* name) const;
  void handle_call(const char* method, GVariant* parameters, GDBusMethodInvocation* invocation);
  void emit(const char* signal, GVariant* parameters);

  static const GDBusInterfaceVTable kVTable;

  GObjectPtr<GDBusConnection> bus_;
  Description description_;
  TrayEventHandler on_event_;
  std::string bus_name_;
  guint registration_ = 0;
  // Cancels a registration still in flight when the item goes away first.
  GObjectPtr<GCancellable> cancellable_;
  std::shared_ptr<GVariant> pixmaps_;  // computed once; hosts read them often
};

}  // namespace velto::shell
