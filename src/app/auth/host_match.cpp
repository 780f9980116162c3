/*
 * Compares two host names by first trimming each to a canonical view, then matching them byte by
 * byte with only ASCII letters folded to lower case.
 */
#include "app/auth/host_match.h"

#include <algorithm>

namespace velto {

namespace {

std::string_view comparable(std::string_view host) {
  while (!host.empty() && host.back() == '.') host.remove_suffix(1);
  // Trailing dots are stripped first, so "[::1]." ends up as "::1".
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  return host;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool is_same_host(std::string_view a, std::string_view b) {
  a = comparable(a);
  b = comparable(b);
  return std::ranges::equal(a, b, [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

}  // namespace velto
