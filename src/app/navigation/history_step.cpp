#include "app/navigation/history_step.h"

#include <cstdio>

#include "shell/app.h"

namespace velto {

void history_step(shell::Window& window, bool back) {
  auto stepped = window.step_history(back);
  if (stepped) return;
  // The native history could not be reached: let the page step itself.
  auto evaluated =
      window.evaluate_script(back ? "window.history.back()" : "window.history.forward()");
  if (!evaluated) {
    std::fprintf(stderr, "[Velto] Failed to step webview history: %s\n", evaluated.error().c_str());
  }
}

}  // namespace velto
