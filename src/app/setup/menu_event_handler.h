#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/app.h"

namespace velto {

struct MultiWindowState;

// The public page of the tool that builds these apps (the Help item).
inline constexpr std::string_view kProjectHomepage = "https://velto.dev/";

// What the app's own menu items do; ids it does not know are ignored.
void handle_menu_event(shell::App& app, std::string_view id);

// The window most menu items act on: the one with keyboard focus, else the
// main window, else none.
shell::Window* menu_target_window(shell::App& app);

// Where "Go Home" goes: the first window entry's address, a packaged page
// under the local pages' origin, or nothing when neither gives a URL (the
// page is then sent to its own configured address).
std::optional<std::string> home_address(const MultiWindowState* registry);

}  // namespace velto
