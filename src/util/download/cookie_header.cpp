/*
 * Selects stored cookies for requests whose host is an IP literal and joins them into a Cookie
 * header value. Both the host and each cookie domain are turned into binary addresses with
 * inet_pton, so different spellings of the same address compare equal. The matching cookies are
 * filtered by the secure flag, expiry and path, then ordered longest path first. The header value
 * is returned only when it contains no control characters.
 */
#include "util/download/cookie_header.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace velto {

namespace {

struct IpAddress {
  int family = 0;
  std::array<unsigned char, 16> bytes{};
  bool operator==(const IpAddress&) const = default;
};

std::string_view strip_brackets(std::string_view host) {
  // Removing the brackets lets "[::1]" parse as an IPv6 address.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    return host.substr(1, host.size() - 2);
  }
  return host;
}

std::optional<IpAddress> parse_ip(std::string_view text) {
  const std::string host(strip_brackets(text));
  // c_str() would end at an embedded NUL and inet_pton would see only a prefix, so such text is
  // rejected outright.
  if (host.find('\0') != std::string::npos) return std::nullopt;
  IpAddress address;
  if (::inet_pton(AF_INET, host.c_str(), address.bytes.data()) == 1) {
    // bytes starts zeroed and IPv4 fills only four of them, so family is what keeps an IPv4
    // address apart from an IPv6 address with the same leading bytes.
    address.family = AF_INET;
    return address;
  }
  if (::inet_pton(AF_INET6, host.c_str(), address.bytes.data()) == 1) {
    address.family = AF_INET6;
    return address;
  }
  return std::nullopt;
}

bool path_matches(std::string_view cookie_path, std::string_view request_path) {
  if (cookie_path == request_path) return true;
  if (!request_path.starts_with(cookie_path)) return false;
  // A prefix counts only at a segment boundary: "/a" matches "/a/b" but not "/ab", and "/a/"
  // matches "/a/b".
  return cookie_path.ends_with('/') || request_path[cookie_path.size()] == '/';
}

}  // namespace

bool is_ip_host(std::string_view host) { return parse_ip(host).has_value(); }

std::vector<CookieRecord> cookies_for_ip_host(const std::vector<CookieRecord>& store,
                                              std::string_view host, std::string_view scheme,
                                              std::string_view path, std::int64_t now) {
  const auto address = parse_ip(host);
  std::vector<CookieRecord> kept;
  if (!address) return kept;
  for (const CookieRecord& cookie : store) {
    if (!cookie.domain) continue;
    std::string_view domain = *cookie.domain;
    // A leading '.' on the domain is ignored before the address comparison.
    if (domain.starts_with('.')) domain.remove_prefix(1);
    if (parse_ip(domain) != address) continue;
    if (cookie.secure && scheme != "https") continue;
    // An expiry of zero or less counts as expired, and a cookie with no expiry is kept.
    if (cookie.expires && (*cookie.expires <= 0 || *cookie.expires <= now)) continue;
    // Both arms are views: mixing a string with a literal would make a temporary
    // string that dies before the view is read.
    const std::string_view cookie_path =
        cookie.path.starts_with('/') ? std::string_view(cookie.path) : std::string_view("/");
    if (!path_matches(cookie_path, path)) continue;
    kept.push_back(cookie);
  }
  // The stable sort keeps store order among cookies with equal path lengths; a path that does not
  // start with '/' counts as "/", length 1, as it does in the filter.
  std::stable_sort(kept.begin(), kept.end(), [](const CookieRecord& a, const CookieRecord& b) {
    const auto length = [](const CookieRecord& c) {
      return c.path.starts_with('/') ? c.path.size() : std::size_t{1};
    };
    return length(a) > length(b);
  });
  return kept;
}

std::optional<std::string> cookie_header_value(const std::vector<CookieRecord>& cookies) {
  if (cookies.empty()) return std::nullopt;
  std::string value;
  for (const CookieRecord& cookie : cookies) {
    if (!value.empty()) value += "; ";
    // The pairs are joined as "a=1; b=2".
    value += cookie.name + "=" + cookie.value;
  }
  // A control character anywhere in a name or value drops the whole header.
  if (!is_valid_header_value(value)) return std::nullopt;
  return value;
}

bool is_valid_header_value(std::string_view value) {
  return std::ranges::none_of(value, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Tab is the only control character allowed.
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
  });
}

bool is_visible_ascii(std::string_view value) {
  return std::ranges::all_of(value, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Unlike is_valid_header_value, this also rejects bytes 0x80 and above.
    return byte == '\t' || (byte >= 0x20 && byte < 0x7F);
  });
}

}  // namespace velto
