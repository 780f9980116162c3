#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "app/config/velto_config.h"

namespace velto {

struct ConfigParseError {
  std::string description;  // which key, where, and why
};

// Parses the app config document strictly: unknown keys are skipped, a key
// given twice, a missing required key, a value of the wrong type or a number
// out of range ends the parse with no partial result.
std::expected<VeltoConfig, ConfigParseError> parse_velto_config(std::string_view text);

}  // namespace velto
