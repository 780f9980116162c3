#include "app/window/additional_window.h"

#include "app/setup/multi_window_state.h"
#include "app/window/build_window.h"

namespace velto {

void open_additional_window_safe(shell::App& app) {
  auto registry = app.state<MultiWindowState>();
  if (!registry) return;
  (void)build_configured_window(app, registry->config, registry->shell_config,
                                registry->next_label());
}

}  // namespace velto
