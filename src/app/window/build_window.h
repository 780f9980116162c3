#pragma once

#include <expected>
#include <optional>
#include <string>

#include "app/config/velto_config.h"
#include "shell/app.h"
#include "shell/shell_config.h"

namespace velto {

struct WindowBuildOptions {
  std::string url;  // start location: an absolute URL or a packaged page
  std::optional<shell::PopupFeatures> popup_features;
  std::string label;
  bool visible = false;
};

std::expected<shell::Window*, std::string> build_window(shell::App& app, const VeltoConfig& config,
                                                        const shell::ShellConfig& shell_config,
                                                        const WindowBuildOptions& options);

// Builds a hidden window from the first window entry under the given label.
std::expected<shell::Window*, std::string> build_configured_window(
    shell::App& app, const VeltoConfig& config, const shell::ShellConfig& shell_config,
    const std::string& label);

}  // namespace velto
