#include "app/setup/setup_step.h"

#include <memory>

#include "app/setup/multi_window_state.h"
#include "app/setup/remote_capability.h"
#include "app/window/build_window.h"
#include "app/window/window_labels.h"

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
  // The main window, built hidden.
  auto main =
      build_configured_window(app, config, shell_config, std::string(kMainWindowLabel));
  if (!main) return std::unexpected(main.error());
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
