#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace velto::url::detail {

// Domain to ASCII: UTS 46 processing (non-transitional, bidi and joiner rules checked,
// no hyphen checks, no STD3 rules, no DNS length limits), then the
// forbidden-domain-code-point check. `domain` is valid UTF-8; the result is lower-case
// ASCII, and reading the result again gives the result unchanged.
std::expected<std::string, std::string> domain_to_ascii(std::string_view domain);

bool is_forbidden_host_code_point(char c);
bool is_forbidden_domain_code_point(char c);

}  // namespace velto::url::detail
