#include "app/navigation/last_url.h"
#include "app/setup/hooks.h"
#include "app/window/window_labels.h"

namespace velto {

namespace {

// Leaving fullscreen is animated by some window managers; hiding during it
// leaves a black screen behind, so the hide waits this long.
constexpr unsigned kHideAfterFullscreenMs = 900;

void hide_main_window(shell::App& app) {
  shell::Window* window = app.window(kMainWindowLabel);
  if (window == nullptr) return;
  auto fullscreen = window->is_fullscreen();
  if (fullscreen && *fullscreen) {
    window->set_fullscreen(false);
    app.spawn_after(kHideAfterFullscreenMs, [&app] {
      if (shell::Window* target = app.window(kMainWindowLabel)) target->hide();
    });
    return;
  }
  window->hide();
}

}  // namespace

shell::App::WindowEventHook make_window_event_hook(StartupValues values, StartupRevealed revealed) {
  return [values, revealed](shell::Window& window, shell::WindowEvent& event) {
    if (event.kind != shell::WindowEvent::Kind::CloseRequested) return;
    const bool is_main = window.label() == kMainWindowLabel;
    if (is_main && values.restores_last_url) save_last_url(window.app());
    if (is_main && values.hide_on_close) {
      mark_startup_revealed(revealed);
      event.prevent_close();
      shell::App& app = window.app();
      app.spawn_after(0, [&app] { hide_main_window(app); });
    }
  };
}

}  // namespace velto
