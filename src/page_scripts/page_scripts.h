#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velto::page_scripts {

// The text of an embedded page script, by file name ("event.js"), or nothing
// when the build holds no such script.
std::optional<std::string> text(std::string_view file_name);

}  // namespace velto::page_scripts
