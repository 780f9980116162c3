#include "shell/desktop/launcher_badge.h"

#include <gio/gio.h>

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "shell/app.h"
#include "shell/desktop/tray_icon.h"
#include "shell/desktop/launcher_progress.h"

namespace velto::shell {

namespace {

std::optional<std::int64_t> as_count(const std::optional<std::string>& label) {
  if (!label || label->empty()) return std::nullopt;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(label->data(), label->data() + label->size(), value);
  if (ec != std::errc() || end != label->data() + label->size()) return std::nullopt;
  return value;
}

// Docks merge the properties of each Update into what they already show, so
// badge and progress are sent separately without undoing each other.
void emit_launcher_update(App& app, GVariantBuilder* properties) {
  GDBusConnection* bus = g_application_get_dbus_connection(G_APPLICATION(app.gtk_application()));
  // A copy that runs alongside others has no bus name of its own, but the
  // signal still goes out on the session bus.
  static GDBusConnection* session = nullptr;
  if (bus == nullptr) {
    if (session == nullptr) session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    bus = session;
  }
  if (bus == nullptr) {
    g_variant_builder_clear(properties);
    return;
  }
  const std::string app_uri = "application://" + app.context().shell_config.identifier + ".desktop";
  g_dbus_connection_emit_signal(bus, nullptr, "/com/canonical/unity/launcherentry/velto",
                                "com.canonical.Unity.LauncherEntry", "Update",
                                g_variant_new("(sa{sv})", app_uri.c_str(), properties), nullptr);
}

}  // namespace

void show_launcher_badge(App& app, const std::optional<std::string>& label) {
  auto remembered = app.state<LauncherBadgeLabel>();
  if (!remembered) {
    remembered = std::make_shared<LauncherBadgeLabel>();
    app.manage(remembered);
  }
  remembered->text = label;
  // Any label, numbers or not, also shows beside the tray icon.
  set_tray_label(app, label);

  const auto count = as_count(label);
  GVariantBuilder properties;
  g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&properties, "{sv}", "count", g_variant_new_int64(count.value_or(0)));
  g_variant_builder_add(&properties, "{sv}", "count-visible", g_variant_new_boolean(count.has_value()));
  emit_launcher_update(app, &properties);
}

void show_launcher_progress(App& app, std::optional<double> fraction) {
  GVariantBuilder properties;
  g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&properties, "{sv}", "progress",
                        g_variant_new_double(std::clamp(fraction.value_or(0.0), 0.0, 1.0)));
  g_variant_builder_add(&properties, "{sv}", "progress-visible",
                        g_variant_new_boolean(fraction.has_value()));
  emit_launcher_update(app, &properties);
}

}  // namespace velto::shell
