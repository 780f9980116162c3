/*
 * Builds or removes the app's tray icon from the startup values. When the tray is off, any icon
 * under the fixed id is removed and nothing more happens. Otherwise the menu language, entries,
 * image and both handlers are gathered into one options record. Any icon under that id is removed,
 * and then a new one is built from the record.
 */
#include "app/setup/tray_setup.h"

#include <cstdio>

#include "app/setup/tray_handlers.h"
#include "app/setup/tray_labels.h"
#include "shell/desktop/preferred_language.h"
#include "shell/desktop/tray_icon.h"
#include "shell/image.h"

namespace velto {

namespace {

constexpr const char* kTrayId = "velto-tray";

// The configured image, or the app's own icon when there is none or it does
// not load.
shell::Image tray_image(const std::string& configured_path) {
  // An empty path skips loading altogether, and a path that fails to load falls through to the
  // default window icon as well.
  if (!configured_path.empty()) {
    if (auto loaded = shell::load_image_file(configured_path)) return std::move(*loaded);
  }
  return shell::default_window_icon();
}

}  // namespace

std::expected<void, std::string> setup_tray(shell::App& app, const VeltoConfig& config,
                                            const StartupValues& values,
                                            const StartupRevealed& revealed) {
  if (!values.system_tray) {
    (void)shell::remove_tray_icon(app, kTrayId);
    return {};
  }
  const TrayLanguage language = tray_language_for(shell::first_preferred_language());
  shell::TrayIconOptions options{
      .id = kTrayId,
      .menu = tray_menu_entries(language, values.multi_window),
      .icon = tray_image(config.system_tray_path),
      .on_menu = make_tray_menu_handler(app, values, revealed),
      .on_event = make_tray_icon_handler(app, revealed),
  };
  (void)shell::remove_tray_icon(app, kTrayId);
  // The icon can still be empty when even the default window icon is missing; the tray is then
  // built anyway, with only a warning.
  if (!options.icon) {
    std::fprintf(stderr, "[Velto] No tray icon available; tray will build without an icon.\n");
  }
  auto built = shell::build_tray_icon(app, std::move(options));
  // Build errors are passed up as this call's error, while errors from the removal above are
  // ignored.
  if (!built) return std::unexpected(built.error());
  return {};
}

}  // namespace velto
