#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velto::shell {

// The folder holding the web process extension, found from where the running
// binary is, never from where it was built: first `installed_relative` (the
// app's own folder under the library directory, as its install put it,
// relative to the binary's folder), then "web-extensions" beside the binary
// (a build tree).  Nothing when neither holds it.
std::optional<std::string> find_web_extension_dir(std::string_view installed_relative);

}  // namespace velto::shell
