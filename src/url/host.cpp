#include "url/host.h"

#include "url/idna.h"
#include "url/ip_address.h"
#include "url/percent_encoding.h"
#include "url/utf8.h"

namespace velto::url::detail {
namespace {

std::expected<std::string, std::string> parse_opaque_host(std::string_view input) {
  for (char c : input) {
    if (is_forbidden_host_code_point(c)) {
      return std::unexpected("forbidden host code point in host");
    }
  }
  std::string out;
  out.reserve(input.size());
  percent_encode(input, EncodeSet::c0_control, out);
  return out;
}

}  // namespace

std::expected<std::string, std::string> parse_host(std::string_view input, bool opaque) {
  if (!input.empty() && input.front() == '[') {
    if (input.back() != ']' || input.size() < 2) {
      return std::unexpected("unclosed IPv6 address");
    }
    auto address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return std::unexpected(address.error());
    return "[" + serialize_ipv6(*address) + "]";
  }
  if (opaque) return parse_opaque_host(input);

  std::expected<std::string, std::string> ascii;
  if (input.find('%') == std::string_view::npos) {
    ascii = domain_to_ascii(input);  // the parser's input is valid UTF-8 already
  } else {
    std::string decoded = percent_decode(input);
    if (!is_valid_utf8(decoded)) decoded = to_valid_utf8(decoded);
    ascii = domain_to_ascii(decoded);
  }
  if (!ascii) return ascii;
  if (ends_in_a_number(*ascii)) {
    auto address = parse_ipv4(*ascii);
    if (!address) return std::unexpected(address.error());
    return serialize_ipv4(*address);
  }
  return ascii;
}

}  // namespace velto::url::detail
