#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "page_scripts/shipped_scripts.h"

namespace velto::page_scripts {

// The text of an embedded page script, by file name ("event.js"), or nothing
// when the build holds no such script.
std::optional<std::string> text(std::string_view file_name);

// Whether the build embeds a script of this name.  Usable at compile time, so
// a table of scripts can be checked against the build.
constexpr bool ships(std::string_view file_name) {
  return std::ranges::find(kShippedScripts, file_name) != std::ranges::end(kShippedScripts);
}

}  // namespace velto::page_scripts
