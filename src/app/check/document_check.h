#pragma once

// Checks an app's documents the way start-up reads them, but reports every
// problem at once instead of stopping at the first, and adds warnings for
// what start-up silently ignores (unknown keys and permissions, patterns that
// do not compile, values outside what the app can use).  The build runs this
// so a mistake shows up before anyone starts the app.

#include <string>
#include <string_view>
#include <vector>

#include "util/json/diagnostic.h"

namespace velto {

std::vector<json::Diagnostic> check_app_config(std::string_view text);
std::vector<json::Diagnostic> check_shell_config(std::string_view text);

// `also_known` names permissions that are fine though no command of this
// build answers them (the shipped document's list).
std::vector<json::Diagnostic> check_capability(std::string_view text,
                                               const std::vector<std::string>& also_known);

// The permission names of a capability document, for `also_known`.
std::vector<std::string> permissions_of(std::string_view capability_text);

}  // namespace velto
