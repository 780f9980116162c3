#pragma once

#include <expected>
#include <string>

#include "app/config/velto_config.h"
#include "app/setup/startup_reveal.h"
#include "app/setup/startup_values.h"
#include "shell/app.h"

namespace velto {

// The tray icon "velto-tray" with its menu in the user's language, when the
// config asks for a tray on this system; otherwise any such icon is removed.
// Fails when the icon or its menu cannot be built.
std::expected<void, std::string> setup_tray(shell::App& app, const VeltoConfig& config,
                                            const StartupValues& values,
                                            const StartupRevealed& revealed);

}  // namespace velto
