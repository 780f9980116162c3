#include "url/idna.h"

#include <idn2.h>

#include <cstdlib>
#include <memory>

namespace velto::url::detail {
namespace {

bool is_ascii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_ace_prefix(std::string_view label) {
  return label.size() >= 4 && ascii_lower(label[0]) == 'x' && ascii_lower(label[1]) == 'n' &&
         label[2] == '-' && label[3] == '-';
}

// UTS 46 ToASCII of one label (which may still hold label separators that the
// mapping turns into '.', such as U+3002).
std::expected<std::string, std::string> label_to_ascii(std::string_view label) {
  if (is_ascii(label) && !starts_with_ace_prefix(label)) {
    // Lower-casing is all UTS 46 does to such a label. Handling it here also keeps
    // IDNA2008's hyphen rules, which UTS 46 leaves off for URLs, away from it.
    std::string out(label);
    for (char& c : out) c = ascii_lower(c);
    return out;
  }
  std::string input(label);
  char* output = nullptr;
  int rc = idn2_lookup_u8(reinterpret_cast<const uint8_t*>(input.c_str()),
                          reinterpret_cast<uint8_t**>(&output), IDN2_NONTRANSITIONAL);
  std::unique_ptr<char, decltype(&std::free)> owned(output, &std::free);
  if (rc != IDN2_OK) {
    return std::unexpected(std::string("invalid international domain name (") +
                           idn2_strerror(rc) + ")");
  }
  return std::string(output);
}

}  // namespace

bool is_forbidden_host_code_point(char c) {
  switch (c) {
    case '\0': case '\t': case '\n': case '\r': case ' ': case '#': case '/': case ':':
    case '<': case '>': case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
      return true;
    default:
      return false;
  }
}

bool is_forbidden_domain_code_point(char c) {
  unsigned char b = static_cast<unsigned char>(c);
  return is_forbidden_host_code_point(c) || b <= 0x1F || c == '%' || b == 0x7F;
}

std::expected<std::string, std::string> domain_to_ascii(std::string_view domain) {
  std::string result;
  result.reserve(domain.size());
  std::size_t start = 0;
  while (true) {
    std::size_t dot = domain.find('.', start);
    std::string_view label = domain.substr(
        start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (!label.empty()) {
      auto ascii = label_to_ascii(label);
      if (!ascii) return ascii;
      result += *ascii;
    }
    if (dot == std::string_view::npos) break;
    result.push_back('.');
    start = dot + 1;
  }
  if (result.empty()) return std::unexpected("empty host");
  for (char c : result) {
    if (is_forbidden_domain_code_point(c)) {
      return std::unexpected("forbidden host code point in host");
    }
  }
  return result;
}

}  // namespace velto::url::detail
