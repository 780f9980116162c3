#pragma once

#include <expected>
#include <optional>
#include <string>

#include "shell/app.h"

namespace velto {

// The folder downloads land in, from the configured download_dir, created
// when missing.
std::expected<std::string, std::string> get_download_dir(shell::App& app);

// Shows a message in the window's page through its toast function.
void show_toast(shell::Window& window, const std::string& message);

// The download_file command: the download runs on the main loop and the
// page's promise settles when it ends.
void download_file(shell::App& app, const shell::Invocation& call);

}  // namespace velto
