#pragma once

#include <string_view>
#include <vector>

#include "shell/app.h"

namespace velto {

// The app's own page commands.  Calls whose name is not one of them are left
// to the bridge, which answers them as unknown.
shell::CommandHandler make_command_table(shell::App& app);

// Every command the table answers, for checking permission names.
std::vector<std::string_view> app_command_names();

}  // namespace velto
