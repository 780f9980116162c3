#include "app/setup/setup_step.h"

#include <memory>

#include "app/notification/notifications.h"
#include "app/setup/app_menu.h"
#include "app/setup/menu_event_handler.h"
#include "app/setup/multi_window_state.h"
#include "app/setup/remote_capability.h"
#include "app/setup/shortcut_setup.h"
#include "app/setup/tray_setup.h"
#include "app/window/build_window.h"
#include "app/window/window_labels.h"
#include "shell/startup/startup_timeline.h"

namespace velto {

std::expected<void, std::string> run_setup_step(shell::App& app, const VeltoConfig& config,
                                                const StartupValues& values,
                                                const StartupRevealed& revealed) {
  // The configured sites may call the app's commands, like its own pages.
  auto remote = build_remote_capability(config, app.context().capability_document);
  if (!remote) return std::unexpected(remote.error());
  if (*remote) {
    if (auto added = app.capabilities().add(std::move(**remote)); !added) {
      return std::unexpected(added.error());
    }
  }
  // The window registry.
  const shell::ShellConfig& shell_config = app.context().shell_config;
  app.manage(std::make_shared<MultiWindowState>(shell_config, config));
  // The application menu, shown in every window's header bar.
  MenuOptions menu;
  menu.multi_window = values.multi_window;
  menu.enable_find = values.enable_find;
  menu.page_shortcuts = !config.windows.front().disabled_web_shortcuts;
  if (auto built = app.set_menu(build_app_menu(menu)); !built) {
    return std::unexpected(built.error());
  }
  // Its handler.
  app.on_menu_event([](shell::App& a, const std::string& id) { handle_menu_event(a, id); });
  // Desktop notifications, with clicks routed back to the page.
  init_notifications(app);
  // The main window, built hidden.
  auto main =
      build_configured_window(app, config, shell_config, std::string(kMainWindowLabel));
  if (!main) return std::unexpected(main.error());
  shell::mark_startup(shell::milestone::kWindowBuilt);
  // The tray.
  if (auto tray = setup_tray(app, config, values, revealed); !tray) {
    return std::unexpected(tray.error());
  }
  // The activation shortcut; never fails.
  setup_activation_shortcut(app, values.activation_shortcut, revealed);
  // A main page that never finishes loading still gets its window.
  if (!values.start_to_tray_in_effect()) {
    app.spawn_after(kFallbackRevealMs, [&app, revealed] {
      if (shell::Window* window = app.window(kMainWindowLabel)) {
        reveal_startup_window(revealed, *window);
      }
    });
  }
  return {};
}

}  // namespace velto
