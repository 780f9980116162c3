/*
 * Serves the page's send_notification and close_notification calls. A send is decoded, its id
 * checked, and then screened by the process-wide Dedupe. It then goes to the desktop notification
 * service when init_notifications switched native delivery on, and is shown as a plain
 * notification otherwise. Native notifications are named "label|id", which lets
 * route_notification_click lead a click back to its window and page, and lets a window withdraw
 * only its own notifications.
 */
#include "app/notification/notifications.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "app/notification/dedupe.h"
#include "app/notification/validate_id.h"
#include "shell/bridge/invocation_args.h"
#include "shell/desktop/notifications.h"

namespace velto {

namespace {

// Written by enable_native_notifications and read on each send; the release store pairs with the
// acquire load, so work done before the store is visible to readers.
std::atomic<bool> native_flag{false};

Dedupe& dedupe() {
  // A function-local static, built once on first use, shared by every window so duplicates across
  // windows are caught.
  static Dedupe registry;
  return registry;
}

std::string app_name(const shell::App& app) {
  // Falls back to "velto" when the configuration names no product.
  return app.context().shell_config.product_name.value_or("velto");
}

struct NotificationParams {
  std::string id;
  std::string title;
  std::string body;
  std::string icon;
};

std::expected<NotificationParams, std::string> decode_params(const shell::Invocation& call) {
  const auto& args = call.args();
  const std::string prefix = "invalid args `params` for command `send_notification`: ";
  if (!args.is_object() || !args.contains("params") || !args["params"].is_object()) {
    return std::unexpected(prefix + "expected an object");
  }
  const auto& p = args["params"];
  NotificationParams params;
  // Each of the four fields must be present and a string; the first failure names its field, e.g.
  // a numeric title gives "...missing or non-text field `title`".
  for (auto [key, out] : {std::pair{"id", &params.id}, std::pair{"title", &params.title},
                          std::pair{"body", &params.body}, std::pair{"icon", &params.icon}}) {
    if (!p.contains(key) || !p[key].is_string()) {
      return std::unexpected(prefix + "missing or non-text field `" + key + "`");
    }
    *out = p[key].get<std::string>();
  }
  // silent may be absent, null or a boolean; its value is not used further here.
  if (p.contains("silent") && !p["silent"].is_null() && !p["silent"].is_boolean()) {
    return std::unexpected(prefix + "field `silent` must be a boolean");
  }
  return params;
}

// Members in this order: nativeClick, suppressed (the sorted order too).
nlohmann::json outcome(bool native_click, bool suppressed) {
  return {{"nativeClick", native_click}, {"suppressed", suppressed}};
}

}  // namespace

bool native_notifications_enabled() { return native_flag.load(std::memory_order_acquire); }

void enable_native_notifications() { native_flag.store(true, std::memory_order_release); }

void init_notifications(shell::App& app) {
  // If the desktop service does not start, the flag stays false and sends use plain notifications.
  if (!shell::DesktopNotifications::start(app_name(app))) return;
  enable_native_notifications();
}

std::expected<void, std::string> deliver(shell::App& app, const std::string& title,
                                         const std::string& body, const std::string& identifier) {
  // Posted, never run inside the page's call: the page's promise does not
  // wait for the notification server.
  app.spawn_after(0, [&app, title, body, identifier] {
    // The click callback keeps only the identifier, so a later click looks its window up by label.
    shell::DesktopNotifications::show(app, identifier, title, body,
                                      [&app, identifier] { route_notification_click(app, identifier); });
  });
  // Success only means the work was posted; a failure while showing it does not reach the caller.
  return {};
}

std::expected<void, std::string> withdraw(shell::App& app, const std::string& identifier) {
  app.spawn_after(0, [identifier] { shell::DesktopNotifications::withdraw(identifier); });
  return {};
}

void route_notification_click(shell::App& app, const std::string& identifier) {
  // The split is at the last bar, and valid ids hold none, so everything before it is the label:
  // "main|chat-1" gives "main" and "chat-1".
  const auto bar = identifier.rfind('|');
  if (bar == std::string::npos) return;
  const std::string label = identifier.substr(0, bar);
  const std::string id = identifier.substr(bar + 1);
  // A valid id holds no quote or backslash, so it can stand in the script as is.
  if (validate_id(id)) return;
  shell::Window* window = app.window(label);
  // A click for a closed window is dropped.
  if (window == nullptr) return;
  (void)window->unminimize();
  (void)window->show();
  (void)window->set_focus();
  (void)window->evaluate_script("window.__veltoNotificationClick && window.__veltoNotificationClick('" +
                                id + "')");
}

void send_notification(shell::App& app, const shell::Invocation& call) {
  auto params = decode_params(call);
  if (!params) return call.reject(params.error());
  // Validation runs before the dedupe check, so a rejected call is never recorded.
  if (auto invalid = validate_id(params->id)) return call.reject(*invalid);
  const std::string& label = call.window().label();
  // A repeat resolves as suppressed, and nothing is shown.
  if (dedupe().is_repeat(dedupe_key(params->title, params->body), label)) {
    return call.resolve(outcome(false, true));
  }
  if (native_notifications_enabled()) {
    auto posted = deliver(app, params->title, params->body,
                          notification_identifier(label, params->id));
    if (!posted) return call.reject("Failed to dispatch notification: " + posted.error());
    return call.resolve(outcome(true, false));
  }
  // The icon is used only on this fallback path; native delivery takes none.
  if (auto shown = shell::send_plain_notification(app, params->title, params->body, params->icon);
      !shown) {
    return call.reject("Failed to show notification: " + shown.error());
  }
  call.resolve(outcome(false, false));
}

void close_notification(shell::App& app, const shell::Invocation& call) {
  auto id = shell::arg_string(call, "id");
  if (!id) return call.reject(id.error());
  if (auto invalid = validate_id(*id)) return call.reject(*invalid);
  // The label comes from the calling window, so a page can only withdraw notifications filed under
  // its own window's label.
  auto withdrawn = withdraw(app, notification_identifier(call.window().label(), *id));
  if (!withdrawn) return call.reject("Failed to withdraw notification: " + withdrawn.error());
  call.resolve();
}

}  // namespace velto
