#pragma once

#include <expected>
#include <functional>
#include <string>
#include <vector>

namespace velto::shell {

class App;

// A button on a notification: its action key, its label and what it does.
struct NotificationAction {
  std::string key;
  std::string label;
  std::function<void()> run;
};

// Desktop notifications through the notification server on the session bus
// (org.freedesktop.Notifications).  Each is kept under an identifier so it
// can be withdrawn or replaced; a click on its body calls `on_click`.
class DesktopNotifications {
 public:
  // True when libnotify started and a server answers on the bus.
  static bool start(const std::string& app_name);

  // Shows (or replaces) the notification kept under `identifier`; the
  // desktop groups it under the app's desktop entry and icon.  Main thread only.
  static void show(App& app, const std::string& identifier, const std::string& title,
                   const std::string& body, std::function<void()> on_click,
                   std::vector<NotificationAction> actions = {});

  // Closes the notification kept under `identifier`, if it is still shown.
  static void withdraw(const std::string& identifier);
};

// The shell's plain notification service: GNotification through the
// application, for when the desktop notifications above are not in use.
std::expected<void, std::string> send_plain_notification(App& app, const std::string& title,
                                                         const std::string& body,
                                                         const std::string& icon);

}  // namespace velto::shell
