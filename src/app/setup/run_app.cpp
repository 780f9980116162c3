#include "app/setup/run_app.h"

#include <cstdio>

#include "app/config/config_parser.h"
#include "app/invoke/command_table.h"
#include "app/setup/hooks.h"
#include "app/setup/info_options.h"
#include "app/setup/setup_step.h"
#include "shell/app.h"
#include "shell/log_prefix.h"
#include "shell/startup/startup_timeline.h"
#include "shell/desktop/window_state_file.h"
#include "shell/window/ui_process_gl.h"

// Each app binary embeds its own documents; the build generates this.
extern "C" GResource* velto_app_documents_get_resource(void);

namespace velto {

namespace {

constexpr int kExitBadDocument = 101;
constexpr int kExitBuildFailed = 1;

std::uint32_t window_state_flags(const WindowConfig& first) {
  // A fullscreen app remembers only that; its size comes from the config.
  if (first.fullscreen) return shell::kStateFullscreen;
  return shell::kStateSize | shell::kStatePosition | shell::kStateMaximized |
         shell::kStateDecorations;
}

}  // namespace

int run_app(int argc, char** argv) {
  GResource* documents = velto_app_documents_get_resource();
  if (auto status = answer_info_options(argc, argv, documents)) return *status;
  shell::install_log_prefix();
  shell::keep_gl_out_of_this_process();

  // 1. The app config document.
  auto config_text = shell::read_resource_text(documents, "/app/velto/documents/velto.json");
  if (!config_text) {
    std::fprintf(stderr, "[Velto] Failed to parse velto config: %s\n", config_text.error().c_str());
    return kExitBadDocument;
  }
  auto config = parse_velto_config(*config_text);
  if (!config) {
    std::fprintf(stderr, "[Velto] Failed to parse velto config: %s\n",
                 config.error().description.c_str());
    return kExitBadDocument;
  }

  shell::mark_startup(shell::milestone::kConfigParsed);

  // 2. The shell configuration document.
  auto shell_text = shell::read_resource_text(documents, "/app/velto/documents/shell.json");
  auto shell_config = shell_text ? shell::parse_shell_config(*shell_text)
                                 : std::expected<shell::ShellConfig, std::string>(
                                       std::unexpected(shell_text.error()));
  if (!shell_config) {
    std::fprintf(stderr, "[Velto] Failed to parse the shell configuration: %s\n",
                 shell_config.error().c_str());
    return kExitBadDocument;
  }

  // 3. The application context, on a thread of its own.
  auto context = shell::create_context_on_thread(shell::AppDocuments{*shell_config, documents});
  if (!context) {
    std::fprintf(stderr, "[Velto] %s\n", context.error().c_str());
    return kExitBadDocument;
  }

  // 4. The builder and the start-up values.
  if (config->windows.empty()) {
    std::fprintf(stderr, "[Velto] velto.json must define at least one window configuration\n");
    return kExitBadDocument;
  }
  const StartupValues values = StartupValues::from(*config);
  const StartupRevealed revealed = make_startup_revealed();
  shell::App app(std::move(*context));

  // 5. Services, in this order.
  app.register_window_state_service(window_state_flags(config->windows.front()));
  app.register_service("oauth-loopback");  // no page is granted its command
  app.register_service("http-client");     // no page is granted its commands
  app.register_service("shell-open");
  app.register_service("notification");
  app.register_service("opener");
  if (!config->multi_instance) {
    app.register_single_instance(make_second_launch_hook(values, revealed));
  }

  // 6. Hooks, in this order.
  app.on_page_load(make_page_load_hook(values, revealed));
  app.on_command(make_command_table(app));
  app.setup([&config, values, revealed](shell::App& a) {
    return run_setup_step(a, *config, values, revealed);
  });
  app.on_window_event(make_window_event_hook(values, revealed));

  // 7. Build.
  if (auto built = app.build(); !built) {
    std::fprintf(stderr, "[Velto] Fatal error while building application: %s\n",
                 built.error().c_str());
    return kExitBuildFailed;
  }

  // 8. The event loop.  A second copy hands its launch to the first and ends.
  const int status = app.run(make_run_event_hook(values, revealed));
  return app.is_remote() ? status : 0;
}

}  // namespace velto
