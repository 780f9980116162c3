#pragma once

#include <string_view>
#include <vector>

#include "shell/bridge/invocation.h"

namespace velto::shell {

// The shell's own commands ("plugin:<service>|<command>"): the window and
// webview handles pages get through __SHELL__, and opening an address with
// the desktop's default handler.  Answers whether the command is known.
bool run_shell_command(const Invocation& call);

// Every command run_shell_command knows, for checking permission names.
std::vector<std::string_view> shell_command_names();

}  // namespace velto::shell
