#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace velto::url::detail {

// Domain to ASCII: UTS 46 processing (non-transitional, no hyphen checks, no STD3
// rules, no DNS length limits), then the forbidden-domain-code-point check.
// `domain` is valid UTF-8; the result is lower-case ASCII.
//
// libidn2 does the mapping and validation of non-ASCII and "xn--" labels, and it
// holds them to IDNA2008 where UTS 46 is more lenient. Two gaps remain on purpose:
// symbols IDNA2008 disallows (emoji, U+2603) are refused, and so is a label whose
// Punycode form is longer than 63 bytes. Neither names a host DNS could resolve.
std::expected<std::string, std::string> domain_to_ascii(std::string_view domain);

bool is_forbidden_host_code_point(char c);
bool is_forbidden_domain_code_point(char c);

}  // namespace velto::url::detail
