/*
 * Builds and keeps an app's tray icons. Each icon is first tried as a StatusNotifierItem on the
 * session bus, and the fallback tray is shown whenever no watcher holds it. create connects to the
 * bus, exports the menu, creates the item and watches the watcher's name; the watch callbacks then
 * either register the item or show the fallback. The free functions keep icons in the app's
 * TrayIcons state by id. The alive_ flag, shared with registration replies, stops a late reply
 * from touching a destroyed icon.
 */
#include "shell/desktop/tray_icon.h"

#include <cstdio>

#include "shell/app.h"
#include "shell/desktop/launcher_badge.h"
#include "shell/desktop/status_icon_fallback.h"
#include "shell/desktop/status_notifier_item.h"
#include "shell/desktop/tray_menu_export.h"

namespace velto::shell {

namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kMenuPath = "/MenuBar";

}  // namespace

// The title falls back to the identifier when no product name is set. A badge label already in app
// state is taken at once, so an icon built after the badge still shows it.
TrayIcon::TrayIcon(App& app, TrayIconOptions options)
    : app_(app), options_(std::move(options)) {
  const ShellConfig& shell_config = app.context().shell_config;
  title_ = shell_config.product_name.value_or(shell_config.identifier);
  if (auto badge = app.state<LauncherBadgeLabel>(); badge && badge->text) label_ = *badge->text;
}

std::expected<std::unique_ptr<TrayIcon>, std::string> TrayIcon::create(App& app,
                                                                       TrayIconOptions options) {
  std::unique_ptr<TrayIcon> tray(new TrayIcon(app, std::move(options)));
  tray->bus_ = GObjectPtr<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  if (!tray->bus_) {
    // No session bus, so no watcher can ever appear: the old tray it is.
    tray->show_fallback(true);
    return tray;
  }
  // The menu export and the item both use kMenuPath, so the item's menu points at the objects
  // exported here.
  tray->menu_export_ = std::make_unique<TrayMenuExport>(kMenuPath, tray->options_.menu,
                                                        tray->options_.on_menu);
  auto item = StatusNotifierItem::create(
      tray->bus_.get(),
      StatusNotifierItem::Description{app.context().shell_config.identifier, tray->title_,
                                      kMenuPath, tray->options_.icon, tray->label_},
      tray->options_.on_event);
  // A failure to create the item is returned as the error, and no fallback is shown, unlike the
  // missing-bus path above.
  if (!item) return std::unexpected(item.error());
  tray->item_ = std::move(*item);
  // GLib calls one of the two callbacks at start and again on each change. Appeared registers the
  // item again with every new watcher, and vanished shows the fallback. The raw pointer stays
  // valid because the destructor unwatches.
  tray->watch_ = g_bus_watch_name_on_connection(
      tray->bus_.get(), kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, const gchar*, gpointer self) {
        static_cast<TrayIcon*>(self)->watcher_appeared();
      },
      [](GDBusConnection*, const gchar*, gpointer self) {
        static_cast<TrayIcon*>(self)->watcher_vanished();
      },
      tray.get(), nullptr);
  return tray;
}

// Clearing alive_ first makes an in-flight registration reply return without using this.
// Unwatching stops further callbacks through the raw pointer.
TrayIcon::~TrayIcon() {
  *alive_ = false;
  if (watch_ != 0) g_bus_unwatch_name(watch_);
}

void TrayIcon::watcher_appeared() {
  // The lambda holds its own copy of the shared flag, so it can check that the icon still exists
  // before using this.
  item_->register_with_watcher([this, alive = alive_](bool ok, const std::string& error) {
    if (!*alive) return;
    if (ok) {
      show_fallback(false);
      return;
    }
    std::fprintf(stderr, "[Velto] The tray host refused the tray icon (%s); using the system tray.\n",
                 error.c_str());
    show_fallback(true);
  });
}

void TrayIcon::watcher_vanished() { show_fallback(true); }

// Hiding never creates the fallback. Showing builds it on first need with the current label.
void TrayIcon::show_fallback(bool visible) {
  if (!visible) {
    if (fallback_) fallback_->set_visible(false);
    return;
  }
  if (!fallback_) {
    fallback_ = std::make_unique<StatusIconFallback>(title_, options_.icon, options_.menu,
                                                     options_.on_menu, options_.on_event);
    fallback_->set_label(label_);
  }
  fallback_->set_visible(true);
}

// The label is stored so that a fallback created later starts with it.
void TrayIcon::set_label(const std::string& label) {
  label_ = label;
  if (item_) item_->set_label(label);
  if (fallback_) fallback_->set_label(label);
}

// The returned pointer is owned by the TrayIcons map. It stays valid until this id is built again
// or removed.
std::expected<TrayIcon*, std::string> build_tray_icon(App& app, TrayIconOptions options) {
  auto trays = app.state<TrayIcons>();
  if (!trays) {
    trays = std::make_shared<TrayIcons>();
    app.manage(trays);
  }
  // The old icon goes first: the new one takes over its bus objects.
  const std::string id = options.id;
  // Because the erase comes before create, a failed create leaves no icon under this id.
  trays->by_id.erase(id);
  auto tray = TrayIcon::create(app, std::move(options));
  if (!tray) return std::unexpected(tray.error());
  TrayIcon* built = tray->get();
  trays->by_id.emplace(id, std::move(*tray));
  return built;
}

// A string_view lookup works without copying because the map uses std::less<>.
bool remove_tray_icon(App& app, std::string_view id) {
  auto trays = app.state<TrayIcons>();
  if (!trays) return false;
  auto it = trays->by_id.find(id);
  if (it == trays->by_id.end()) return false;
  trays->by_id.erase(it);
  return true;
}

void set_tray_label(App& app, const std::optional<std::string>& label) {
  auto trays = app.state<TrayIcons>();
  if (!trays) return;
  // An absent label becomes the empty string, for no text.
  for (auto& [id, tray] : trays->by_id) tray->set_label(label.value_or(""));
}

}  // namespace velto::shell
