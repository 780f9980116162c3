#pragma once

#include "app/setup/startup_reveal.h"
#include "app/setup/startup_values.h"
#include "shell/app.h"

namespace velto {

// The hooks start-up installs on the application; each captures the start-up
// values and the shared reveal flag.
shell::App::PageLoadHook make_page_load_hook(StartupValues values, StartupRevealed revealed);
shell::App::WindowEventHook make_window_event_hook(StartupValues values, StartupRevealed revealed);
shell::App::RunEventHook make_run_event_hook(StartupValues values, StartupRevealed revealed);
shell::App::SecondLaunchHook make_second_launch_hook(StartupValues values,
                                                     StartupRevealed revealed);

}  // namespace velto
