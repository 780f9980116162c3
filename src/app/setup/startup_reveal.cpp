#include "app/setup/startup_reveal.h"

#include "shell/app.h"
#include "shell/startup/startup_timeline.h"

namespace velto {

void reveal_startup_window(const StartupRevealed& flag, shell::Window& window) {
  if (flag->exchange(true, std::memory_order_acq_rel)) return;
  // Shown from a task, not inline: the caller may be inside a webview signal.
  // The window is not focused: the user may be working elsewhere.
  window.app().spawn_after(0, [&app = window.app(), label = window.label()] {
    if (shell::Window* target = app.window(label)) {
      target->show();
      shell::mark_startup(shell::milestone::kWindowRevealed);
    }
  });
}

void reveal_window(shell::Window& window) {
  auto visible = window.is_visible();
  if (!visible || *visible) return;  // unknown visibility counts as visible
  window.show();
  window.set_focus();
}

}  // namespace velto
