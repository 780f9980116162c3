#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace velto::url::detail {

using Ipv6Address = std::array<std::uint16_t, 8>;

// True when the last label of a domain (ignoring one trailing dot) is a number,
// which makes the whole host an IPv4 address or an error.
bool ends_in_a_number(std::string_view domain);

// Dotted IPv4 in all its historical forms: 1 to 4 parts, each decimal, octal
// (leading 0) or hex (leading 0x), the last part filling the remaining bytes.
std::expected<std::uint32_t, std::string> parse_ipv4(std::string_view input);
std::string serialize_ipv4(std::uint32_t address);

// The text between the brackets of an IPv6 host.
std::expected<Ipv6Address, std::string> parse_ipv6(std::string_view input);
// Without brackets; the first longest run of two or more zero pieces becomes "::".
std::string serialize_ipv6(const Ipv6Address& address);

}  // namespace velto::url::detail
