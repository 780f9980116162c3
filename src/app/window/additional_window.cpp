#include "app/window/additional_window.h"

#include "app/setup/multi_window_state.h"
#include "app/setup/startup_reveal.h"
#include "app/window/build_window.h"

namespace velto {

namespace {

// A page that never finishes loading still gets its window after this long.
constexpr unsigned kRevealAfterMs = 3000;

}  // namespace

void open_additional_window_safe(shell::App& app) {
  auto registry = app.state<MultiWindowState>();
  if (!registry) return;
  const std::string label = registry->next_label();
  auto window = build_configured_window(app, registry->config, registry->shell_config, label);
  if (!window) return;
  // Looked up by label when the timer fires: the user may have closed the
  // window by then.  A window already shown by its finished load stays as
  // it is.
  app.spawn_after(kRevealAfterMs, [&app, label] {
    if (shell::Window* target = app.window(label)) reveal_window(*target);
  });
}

}  // namespace velto
