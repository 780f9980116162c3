#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velto {

namespace shell {
class App;
}

inline constexpr std::string_view kLastUrlFileName = "last-url.txt";

// The file's text as a restorable address: an http or https URL, serialized.
std::optional<std::string> restorable_url(std::string_view text);

// The address the main window left off at in an earlier run, if any.
std::optional<std::string> read_last_url(const shell::App& app);

// Remembers the main window's current address for the next run.
void save_last_url(shell::App& app);

}  // namespace velto
