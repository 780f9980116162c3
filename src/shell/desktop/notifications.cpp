/*
 * Keeps libnotify notifications in a process-wide map by identifier, so a later show with the same
 * identifier updates that notification in place and withdraw can close it. start initialises
 * libnotify, then asks the session bus daemon whether the notification service name has an owner
 * or can be started on demand. show builds or reuses an entry, stores the click callback and the
 * buttons on it, and attaches one action per button whose heap data carries what a press runs. The
 * "closed" signal removes the entry from the map only while the map still holds that same entry.
 * send_plain_notification takes a separate route: a GNotification through the registered
 * GApplication, with only theme icon names accepted.
 */
#include "shell/desktop/notifications.h"

#include <gtk/gtk.h>
#include <libnotify/notify.h>

#include <map>
#include <memory>

#include "shell/app.h"
#include "shell/gobject_ptr.h"
#include "shell/signal.h"

namespace velto::shell {

namespace {

// The well-known name that both bus queries in start compare against.
constexpr const char* kServerName = "org.freedesktop.Notifications";

// One live notification; the map and every action's weak pointer refer to the same entry, so the
// body click looks up on_click only when it happens.
struct Shown {
  GObjectPtr<NotifyNotification> notification;
  std::function<void()> on_click;
  std::vector<NotificationAction> actions;
};

// Main thread only: the notifications still shown, by identifier.
std::map<std::string, std::shared_ptr<Shown>>& shown() {
  static std::map<std::string, std::shared_ptr<Shown>> notifications;
  return notifications;
}

// Handed to libnotify with each action and deleted by free_action once libnotify drops that
// action; run is what a press calls.
struct ActionData {
  std::weak_ptr<Shown> owner;
  std::function<void()> run;
};

void on_action(NotifyNotification*, char*, gpointer data) {
  auto* action = static_cast<ActionData*>(data);
  // Copied first: the action may replace or withdraw this very notification.
  auto run = action->run;
  // An empty run, such as a button built without one, is skipped.
  if (run) run();
}

void free_action(gpointer data) { delete static_cast<ActionData*>(data); }

// Takes ownership of error: its message is copied, then it is freed, so the caller must not free
// it again; a null error gives "unknown error".
std::string gerror_text(GError* error) {
  std::string text = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

}  // namespace

bool DesktopNotifications::start(const std::string& app_name) {
  // notify_is_initted lets start be called again without a second notify_init; a failed init
  // returns false before the bus is touched.
  if (!notify_is_initted() && !notify_init(app_name.c_str())) return false;
  // notify_init succeeds without a server.  Asking the bus whether a server
  // runs or can be started proves there is one, without starting it now (a
  // start-up would wait for it).
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  // Without a session bus no server can be reached.
  if (bus == nullptr) return false;
  // Each query goes to the bus daemon itself with a 2000 ms timeout and no error out-parameter; a
  // failure or timeout yields null, which the callers below count as not found.
  auto ask = [bus](const char* method, GVariant* args) -> GVariant* {
    return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus", method, args, nullptr,
                                       G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
  };
  bool found = false;
  // A running owner is checked first; a null reply leaves found false, so the activatable list is
  // still tried.
  if (GVariant* owned = ask("NameHasOwner", g_variant_new("(s)", kServerName))) {
    gboolean has_owner = FALSE;
    g_variant_get(owned, "(b)", &has_owner);
    found = has_owner;
    g_variant_unref(owned);
  }
  if (!found) {
    // Reached only when no owner runs: a service the bus can start on demand also counts.
    if (GVariant* names = ask("ListActivatableNames", nullptr)) {
      GVariantIter* iter = nullptr;
      const char* name = nullptr;
      g_variant_get(names, "(as)", &iter);
      // "&s" borrows each string from names, so each comparison happens before names is released;
      // the loop stops at the first match.
      while (!found && g_variant_iter_next(iter, "&s", &name)) {
        found = std::string_view(name) == kServerName;
      }
      g_variant_iter_free(iter);
      g_variant_unref(names);
    }
  }
  // g_bus_get_sync returned a reference to the shared connection; this drops it.
  g_object_unref(bus);
  return found;
}

void DesktopNotifications::show(App& app, const std::string& identifier, const std::string& title,
                                const std::string& body, std::function<void()> on_click,
                                std::vector<NotificationAction> actions) {
  auto& all = shown();
  std::shared_ptr<Shown> entry;
  if (auto it = all.find(identifier); it != all.end()) {
    // The same identifier again replaces the notification in place.
    entry = it->second;
    notify_notification_update(entry->notification.get(), title.c_str(), body.c_str(), nullptr);
    // The old buttons are cleared because every action is added again below from the new
    // arguments.
    notify_notification_clear_actions(entry->notification.get());
  } else {
    entry = std::make_shared<Shown>();
    entry->notification = GObjectPtr<NotifyNotification>::adopt(
        notify_notification_new(title.c_str(), body.c_str(), nullptr));
    // Stored before the notification is shown, so a failed show below removes it again.
    all[identifier] = entry;
    // Connected only once, when the notification object is made; the identifier and weak pointer
    // let it erase only its own entry, so after a withdraw and a new show under the same
    // identifier, a late close of the old notification leaves the new entry alone.
    connect_signal<void(NotifyNotification*)>(
        entry->notification.get(), "closed",
        [identifier, weak = std::weak_ptr<Shown>(entry)](NotifyNotification*) {
          auto& map = shown();
          auto it = map.find(identifier);
          if (it != map.end() && it->second == weak.lock()) map.erase(it);
        });
  }
  // Stored on the shared entry, so after a replacement the default action calls the newest
  // on_click.
  entry->on_click = std::move(on_click);
  entry->actions = std::move(actions);
  NotifyNotification* n = entry->notification.get();
  const std::string& desktop_id = app.context().shell_config.identifier;
  // The app name falls back to "velto" when no product name is configured.
  notify_notification_set_app_name(n, app.context().shell_config.product_name.value_or("velto").c_str());
  // The desktop-entry hint is sent only when an identifier is configured.
  if (!desktop_id.empty()) {
    notify_notification_set_hint_string(n, "desktop-entry", desktop_id.c_str());
  }
  // The app's own icon (the one its windows carry) stands beside the text.
  if (GList* icons = gtk_window_get_default_icon_list()) {
    notify_notification_set_image_from_pixbuf(n, GDK_PIXBUF(icons->data));
    g_list_free(icons);
  }
  // "default" is the action key that servers run on a click on the body; its callback reaches
  // on_click through a weak pointer, so a click after the entry is gone does nothing.
  notify_notification_add_action(n, "default", "Open", &on_action,
                                 new ActionData{entry, [weak = std::weak_ptr<Shown>(entry)] {
                                   if (auto e = weak.lock(); e && e->on_click) e->on_click();
                                 }},
                                 &free_action);
  // Each button gets its own ActionData holding a copy of its run.
  for (const NotificationAction& action : entry->actions) {
    notify_notification_add_action(n, action.key.c_str(), action.label.c_str(), &on_action,
                                   new ActionData{entry, action.run}, &free_action);
  }
  GError* error = nullptr;
  if (!notify_notification_show(n, &error)) {
    g_printerr("[Velto] Failed to show notification: %s\n", gerror_text(error).c_str());
    // On failure the entry is dropped so the identifier is free again; for a replaced notification
    // this drops the entry an earlier show made.
    all.erase(identifier);
  }
}

void DesktopNotifications::withdraw(const std::string& identifier) {
  auto& all = shown();
  auto it = all.find(identifier);
  if (it == all.end()) return;
  // The entry is taken out of the map before closing, so the closed handler has nothing left to
  // erase, while this local copy keeps the notification object alive through the close call; an
  // unknown identifier returns early and a close error is discarded.
  auto entry = it->second;
  all.erase(it);
  GError* error = nullptr;
  if (!notify_notification_close(entry->notification.get(), &error)) g_clear_error(&error);
}

std::expected<void, std::string> send_plain_notification(App& app, const std::string& title,
                                                         const std::string& body,
                                                         const std::string& icon) {
  GApplication* application = G_APPLICATION(app.gtk_application());
  // GNotification goes through the application's bus registration, so an unregistered application
  // gets an error rather than a notification sent nowhere.
  if (application == nullptr || !g_application_get_is_registered(application)) {
    return std::unexpected(std::string("the application is not registered with the desktop"));
  }
  auto notification = GObjectPtr<GNotification>::adopt(g_notification_new(title.c_str()));
  g_notification_set_body(notification.get(), body.c_str());
  // Only an icon of the desktop's theme is used: a page's address or path
  // would have the notification server fetch or read what the page names.
  if (!icon.empty() && icon.find_first_of("/:\\") == std::string::npos) {
    GIcon* themed = g_themed_icon_new(icon.c_str());
    g_notification_set_icon(notification.get(), themed);
    // g_notification_set_icon takes its own reference, so the local one is dropped.
    g_object_unref(themed);
  }
  // A null id makes each send a new notification that cannot be withdrawn later.
  g_application_send_notification(application, nullptr, notification.get());
  return {};
}

}  // namespace velto::shell
