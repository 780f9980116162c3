#pragma once

#include "app/config/velto_config.h"
#include "shell/app.h"

namespace velto {

// Answers a page's request for a new window: a blank popup always opens (the
// page fills it in), any other address only when new windows are allowed.
shell::NewWindowHook make_new_window_hook(shell::App& app, const VeltoConfig& config,
                                          const shell::ShellConfig& shell_config, bool new_window);

bool is_blank_page(std::string_view url);

}  // namespace velto
