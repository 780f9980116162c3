#pragma once

#include <string>

#include "app/setup/startup_reveal.h"
#include "shell/app.h"

namespace velto {

// Binds the configured activation shortcut to showing and hiding all
// windows.  Never fails: a shortcut that does not parse or cannot be bound
// is reported on standard error and the app runs on without it.
void setup_activation_shortcut(shell::App& app, const std::string& shortcut,
                               const StartupRevealed& revealed);

}  // namespace velto
