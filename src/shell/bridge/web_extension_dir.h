#pragma once

#include <optional>
#include <string>

namespace velto::shell {

// The folder holding the web process extension: next to an installed app
// (<prefix>/lib/velto/web-extensions beside <prefix>/bin), else the build
// tree the app was built in.  Nothing when neither has it.
std::optional<std::string> find_web_extension_dir();

}  // namespace velto::shell
