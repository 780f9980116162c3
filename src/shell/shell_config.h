#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/json/diagnostic.h"

namespace velto::shell {

// The window shell's own settings document.  At run time only the product
// name, the version, the application identifier and whether pages get the
// page-bridge global matter; the rest is packaging data.
struct ShellConfig {
  std::optional<std::string> product_name;
  std::string version;
  std::string identifier;
  bool with_global_shell = true;
};

// Stops at the first problem.  With `diagnostics` it goes on and records
// every problem there, and keys it does not know as warnings; the result is
// still the first problem, as at start-up.
std::expected<ShellConfig, std::string> parse_shell_config(
    std::string_view text, std::vector<json::Diagnostic>* diagnostics = nullptr);

}  // namespace velto::shell
