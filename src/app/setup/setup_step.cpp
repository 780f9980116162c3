#include "app/setup/setup_step.h"

#include <memory>

#include "app/setup/multi_window_state.h"
#include "app/setup/remote_capability.h"
#include "app/setup/shortcut_setup.h"
#include "app/setup/tray_setup.h"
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
  // 3. The notification delegate, 4-5. the menu: added with their features.
  // 6. The main window.
  auto main = build_configured_window(app, config, shell_config, "velto");
  if (!main) return std::unexpected(main.error());
  // 7. The tray.
  if (auto tray = setup_tray(app, config, values, revealed); !tray) {
    return std::unexpected(tray.error());
  }
  // 8. The activation shortcut; never fails.
  setup_activation_shortcut(app, values.activation_shortcut, revealed);
  // 9. The fallback reveal.
  if (!values.start_to_tray_in_effect()) {
    app.spawn_after(kFallbackRevealMs, [&app, revealed] {
      if (shell::Window* window = app.window("velto")) reveal_startup_window(revealed, *window);
    });
  }
  return {};
}

}  // namespace velto
