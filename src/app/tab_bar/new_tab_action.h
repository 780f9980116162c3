#pragma once

namespace velto {

namespace shell {
class App;
}

// The "+" of the tab group opens one more window of the site as a tab.  The
// action reaches the application only through a process-wide cell, written
// once by the first window built with tabs.
void remember_app_for_new_tabs(shell::App& app);

// Gives the tab groups their "+" action; installed once, it serves every
// group of the run.
void install_new_tab_action(shell::App& app);

}  // namespace velto
