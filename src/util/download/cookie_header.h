#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// One cookie of the webview's store, as far as a request needs it.
struct CookieRecord {
  std::string name;
  std::string value;
  std::optional<std::string> domain;
  std::string path;
  bool secure = false;
  std::optional<std::int64_t> expires;  // seconds since the Unix epoch
};

// True when the host (brackets around it allowed) is an IPv4 or IPv6 address.
bool is_ip_host(std::string_view host);

// Cookies of a whole store that belong to a URL whose host is an IP address:
// same address, secure ones only over https, not expired, path matching;
// longest path first.  Stores match cookies to such hosts unreliably, so the
// selection is made here.
std::vector<CookieRecord> cookies_for_ip_host(const std::vector<CookieRecord>& store,
                                              std::string_view host, std::string_view scheme,
                                              std::string_view path, std::int64_t now);

// "name=value; name=value", or none when there are no cookies or the result
// is not a valid header value.
std::optional<std::string> cookie_header_value(const std::vector<CookieRecord>& cookies);

// Text that may stand in an HTTP header value: no control characters but tab.
bool is_valid_header_value(std::string_view value);

// Visible ASCII and tab only.
bool is_visible_ascii(std::string_view value);

}  // namespace velto
