#pragma once

#include <string>
#include <string_view>

namespace velto::url::detail {

bool is_valid_utf8(std::string_view text);
// Replaces each ill-formed UTF-8 sequence with U+FFFD, as a decoder would.
std::string to_valid_utf8(std::string_view text);

}  // namespace velto::url::detail
