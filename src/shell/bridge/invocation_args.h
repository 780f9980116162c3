#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "shell/bridge/invocation.h"

namespace velto::shell {

// Typed access to a call's named arguments.  A missing argument or one that
// does not decode into its type is an error in the bridge's own words, given
// before the command runs.
std::expected<std::string, std::string> arg_string(const Invocation& call, const char* name);
std::expected<std::optional<std::string>, std::string> arg_optional_string(
    const Invocation& call, const char* name);
std::expected<bool, std::string> arg_bool(const Invocation& call, const char* name);
std::expected<double, std::string> arg_number(const Invocation& call, const char* name);
std::expected<std::int64_t, std::string> arg_integer(const Invocation& call, const char* name,
                                                     std::int64_t min, std::int64_t max);
std::expected<std::optional<std::int64_t>, std::string> arg_optional_integer(
    const Invocation& call, const char* name);

}  // namespace velto::shell
