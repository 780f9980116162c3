#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velto::url::detail {

bool is_special_scheme(std::string_view scheme);
// The default port of a special scheme; nullopt for "file" and non-special schemes.
std::optional<std::uint16_t> default_port(std::string_view scheme);

}  // namespace velto::url::detail
