#include "app/setup/hooks.h"
#include "app/window/additional_window.h"
#include "app/window/window_labels.h"

namespace velto {

shell::App::SecondLaunchHook make_second_launch_hook(StartupValues values,
                                                     StartupRevealed revealed) {
  // The second copy's arguments and folder are deliberately ignored: the
  // app takes no command-line input.
  return [values, revealed](shell::App& app, const std::vector<std::string>&, const std::string&) {
    if (values.multi_window) {
      open_additional_window_safe(app);
      return;
    }
    if (shell::Window* main = app.window(kMainWindowLabel)) {
      mark_startup_revealed(revealed);
      main->unminimize();
      main->show();
      main->set_focus();
    }
  };
}

}  // namespace velto
