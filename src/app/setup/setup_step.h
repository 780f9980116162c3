#pragma once

#include <expected>
#include <string>

#include "app/config/velto_config.h"
#include "app/setup/startup_reveal.h"
#include "app/setup/startup_values.h"
#include "shell/app.h"

namespace velto {

// Runs once while the application is built: permissions, window registry,
// menu, main window, tray, shortcut and the fallback reveal.
std::expected<void, std::string> run_setup_step(shell::App& app, const VeltoConfig& config,
                                                const StartupValues& values,
                                                const StartupRevealed& revealed);

}  // namespace velto
