/*
 * Reacts to two event-loop events. On exit it saves the last URL when configured. On a reopen with
 * no window visible, it shows and focuses the main window.
 */
#include "app/navigation/last_url.h"
#include "app/setup/hooks.h"
#include "app/window/window_labels.h"

namespace velto {

shell::App::RunEventHook make_run_event_hook(StartupValues values, StartupRevealed revealed) {
  return [values, revealed](shell::App& app, const shell::RunEvent& event) {
    switch (event.kind) {
      case shell::RunEvent::Kind::Exit:
        if (values.restores_last_url) save_last_url(app);
        break;
      case shell::RunEvent::Kind::Reopen:
        if (event.has_visible_windows) break;
        if (shell::Window* main = app.window(kMainWindowLabel)) {
          // Setting the flag first keeps the automatic start-up reveal from acting later.
          mark_startup_revealed(revealed);
          main->show();
          main->set_focus();
        }
        break;
      default:
        break;
    }
  };
}

}  // namespace velto
