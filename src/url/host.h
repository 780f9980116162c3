#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace velto::url::detail {

// Parses the host text of a URL and returns its serialization: a lower-case ASCII
// domain, a dotted IPv4 address, a bracketed IPv6 address, or (for non-special
// schemes, `opaque`) a percent-encoded opaque host.
std::expected<std::string, std::string> parse_host(std::string_view input, bool opaque);

}  // namespace velto::url::detail
