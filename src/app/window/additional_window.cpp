#include "app/window/additional_window.h"

#include "app/setup/multi_window_state.h"
#include "app/setup/startup_reveal.h"
#include "app/window/build_window.h"

namespace velto {

void open_additional_window_safe(shell::App& app) {
  auto registry = app.state<MultiWindowState>();
  if (!registry) return;
  auto window = build_configured_window(app, registry->config, registry->shell_config,
                                        registry->next_label());
  if (!window) return;
  // Its first finished page load shows it; a page that never finishes gets
  // it shown all the same.  The timer looks the window up again by label:
  // the user may have closed it by then.
  app.spawn_after(kFallbackRevealMs, [&app, label = (*window)->label()] {
    if (shell::Window* target = app.window(label)) reveal_window(*target);
  });
}

}  // namespace velto
