#include "app/setup/setup_step.h"

#include <memory>

#include "app/setup/app_menu.h"
#include "app/setup/menu_event_handler.h"
#include "app/setup/multi_window_state.h"
#include "app/setup/remote_capability.h"
#include "app/window/build_window.h"

namespace velto {

namespace {

// A page that never finishes loading still gets its window after this long.
constexpr unsigned kFallbackRevealMs = 3000;

}  // namespace

std::expected<void, std::string> run_setup_step(shell::App& app, const VeltoConfig& config,
                                                const StartupValues& values,
                                                const StartupRevealed& revealed) {
  // 1. The configured sites may call the app's commands, like its own pages.
  auto remote = build_remote_capability(config, app.context().capability_document);
  if (!remote) return std::unexpected(remote.error());
  if (*remote) {
    if (auto added = app.capabilities().add(std::move(**remote)); !added) {
      return std::unexpected(added.error());
    }
  }
  // 2. The window registry.
  const shell::ShellConfig& shell_config = app.context().shell_config;
  app.manage(std::make_shared<MultiWindowState>(shell_config, config));
  // 3. The notification delegate: added with its feature.
  // 4. The application menu, shown in every window's header bar.
  MenuOptions menu;
  menu.multi_window = values.multi_window;
  menu.enable_find = values.enable_find;
  menu.page_shortcuts = !config.windows.front().disabled_web_shortcuts;
  if (auto built = app.set_menu(build_app_menu(menu)); !built) {
    return std::unexpected(built.error());
  }
  // 5. Its handler.
  app.on_menu_event([](shell::App& a, const std::string& id) { handle_menu_event(a, id); });
  // 6. The main window.
  auto main = build_configured_window(app, config, shell_config, "velto");
  if (!main) return std::unexpected(main.error());
  // 7-8. Tray and activation shortcut: added with their features.
  // 9. The fallback reveal.
  if (!values.start_to_tray_in_effect()) {
    app.spawn_after(kFallbackRevealMs, [&app, revealed] {
      if (shell::Window* window = app.window("velto")) reveal_startup_window(revealed, *window);
    });
  }
  return {};
}

}  // namespace velto
