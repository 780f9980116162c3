#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/config/velto_config.h"
#include "shell/bridge/capabilities.h"

namespace velto {

// The origin pattern of every "web" window entry, in entry order, without
// repeats: scheme "://" host (":" written "\:") [":" port] "/*".
std::expected<std::vector<std::string>, std::string> configured_origin_patterns(
    const VeltoConfig& config);

// The shipped capability extended to the configured origins, or nothing when
// no entry is a "web" one.
std::expected<std::optional<shell::Capability>, std::string> build_remote_capability(
    const VeltoConfig& config, std::string_view shipped_capability_text);

}  // namespace velto
