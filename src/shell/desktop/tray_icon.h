#pragma once

#include <gio/gio.h>

#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/desktop/tray_event.h"
#include "shell/gobject_ptr.h"
#include "shell/image.h"

namespace velto::shell {

class App;
class StatusNotifierItem;
class StatusIconFallback;
class TrayMenuExport;

struct TrayIconOptions {
  std::string id;
  std::vector<TrayMenuEntry> menu;
  Image icon;  // may be empty: the tray shows the item without an image
  TrayMenuHandler on_menu;
  TrayEventHandler on_event;
};

// One tray icon with its menu.  Where a StatusNotifierWatcher runs (KDE,
// GNOME with the AppIndicator extension, most panels) it is a
// StatusNotifierItem with its menu over D-Bus; elsewhere an icon in the
// XEmbed system tray.  It switches between the two as watchers come and go,
// registering again with a watcher that starts later.
class TrayIcon {
 public:
  static std::expected<std::unique_ptr<TrayIcon>, std::string> create(App& app,
                                                                     TrayIconOptions options);
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  ~TrayIcon();

  const std::string& id() const { return options_.id; }
  // Text shown beside the icon (the launcher badge); empty for none.
  void set_label(const std::string& label);

 private:
  TrayIcon(App& app, TrayIconOptions options);
  void watcher_appeared();
  void watcher_vanished();
  void show_fallback(bool visible);

  App& app_;
  TrayIconOptions options_;
  std::string title_;
  std::string label_;
  GObjectPtr<GDBusConnection> bus_;
  std::unique_ptr<TrayMenuExport> menu_export_;
  std::unique_ptr<StatusNotifierItem> item_;
  std::unique_ptr<StatusIconFallback> fallback_;
  guint watch_ = 0;
  // Tells a registration reply that arrives after this icon is gone to do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The app's tray icons by id, kept in its shared state.
struct TrayIcons {
  std::map<std::string, std::unique_ptr<TrayIcon>, std::less<>> by_id;
};

// Builds a tray icon and keeps it under its id, replacing one with that id.
std::expected<TrayIcon*, std::string> build_tray_icon(App& app, TrayIconOptions options);
// Removes the tray icon with this id; false when there was none.
bool remove_tray_icon(App& app, std::string_view id);
// Shows this text beside every tray icon of the app (none when empty).
void set_tray_label(App& app, const std::optional<std::string>& label);

}  // namespace velto::shell
