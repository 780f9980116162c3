#include "url/idna.h"

#include <idn2.h>

#include <array>
#include <cstdint>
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

int lookup(const std::string& label, std::string& out) {
  char* output = nullptr;
  int rc = idn2_lookup_u8(reinterpret_cast<const uint8_t*>(label.c_str()),
                          reinterpret_cast<uint8_t**>(&output), IDN2_NONTRANSITIONAL);
  std::unique_ptr<char, decltype(&std::free)> owned(output, &std::free);
  if (rc == IDN2_OK) out = output;
  return rc;
}

// True when no code point comes from a right-to-left block, where a hyphen and a
// digit would be judged differently by the bidi rule. `label` is valid UTF-8.
bool has_no_rtl_script(std::string_view label) {
  for (std::size_t i = 0; i < label.size();) {
    unsigned char lead = static_cast<unsigned char>(label[i]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length && i + k < label.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(label[i + k]) & 0x3F);
    }
    i += length;
    if ((cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) ||
        (cp >= 0xFE70 && cp <= 0xFEFF) || (cp >= 0x10800 && cp <= 0x10FFF) ||
        (cp >= 0x1E800 && cp <= 0x1EFFF)) {
      return false;
    }
  }
  return true;
}

// libidn2 applies IDNA2008's hyphen rules (no "--" in the third and fourth place, no
// hyphen at either end), which URLs leave off. Such a label is encoded twice with
// its hyphens replaced by '0' and by '1': Punycode depends only on the positions of
// the basic code points, not their values, so the two results differ exactly where
// the hyphens belong.
std::expected<std::string, std::string> label_with_hyphens_to_ascii(std::string_view label) {
  std::string zeros(label), ones(label);
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '-') {
      zeros[i] = '0';
      ones[i] = '1';
    }
  }
  std::string a, b;
  if (lookup(zeros, a) == IDN2_OK && lookup(ones, b) == IDN2_OK && a.size() == b.size()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] == b[i]) continue;
      if (a[i] != '0' || b[i] != '1') return std::unexpected("invalid international domain name");
      a[i] = '-';
    }
    return a;
  }
  return std::unexpected("invalid international domain name");
}

// UTS 46 ToASCII of one label (which may still hold label separators that the
// mapping turns into '.', such as U+3002).
std::expected<std::string, std::string> label_to_ascii(std::string_view label) {
  if (is_ascii(label) && !starts_with_ace_prefix(label)) {
    // Lower-casing is all UTS 46 does to such a label.
    std::string out(label);
    for (char& c : out) c = ascii_lower(c);
    return out;
  }
  // libidn2 reads a C string, so a NUL would silently cut the label short. Code
  // points forbidden in domains stay forbidden through the mapping; refuse them now.
  for (char c : label) {
    if (is_forbidden_domain_code_point(c)) {
      return std::unexpected("forbidden host code point in host");
    }
  }
  std::string out;
  int rc = lookup(std::string(label), out);
  if (rc == IDN2_OK) return out;
  if ((rc == IDN2_2HYPHEN || rc == IDN2_HYPHEN_STARTEND) && !is_ascii(label) &&
      label.find('-') != std::string_view::npos && has_no_rtl_script(label)) {
    return label_with_hyphens_to_ascii(label);
  }
  return std::unexpected(std::string("invalid international domain name (") +
                         idn2_strerror(rc) + ")");
}

}  // namespace

namespace {

constexpr std::uint8_t kForbiddenHost = 1;
constexpr std::uint8_t kForbiddenDomain = 2;

constexpr std::array<std::uint8_t, 256> build_forbidden_table() {
  std::array<std::uint8_t, 256> table{};
  for (unsigned char c : {'\0', '\t', '\n', '\r', ' ', '#', '/', ':', '<', '>', '?', '@', '[',
                          '\\', ']', '^', '|'}) {
    table[c] = kForbiddenHost | kForbiddenDomain;
  }
  for (int c = 0; c < 0x20; ++c) table[c] |= kForbiddenDomain;
  table['%'] |= kForbiddenDomain;
  table[0x7F] |= kForbiddenDomain;
  return table;
}

constexpr std::array<std::uint8_t, 256> kForbidden = build_forbidden_table();

// Plain ASCII without any "xn--" label: UTS 46 only lower-cases such a domain.
bool is_plain_ascii_domain(std::string_view domain) {
  for (std::size_t i = 0; i < domain.size(); ++i) {
    if (static_cast<unsigned char>(domain[i]) >= 0x80) return false;
    if ((i == 0 || domain[i - 1] == '.') && starts_with_ace_prefix(domain.substr(i))) return false;
  }
  return true;
}

}  // namespace

bool is_forbidden_host_code_point(char c) {
  return kForbidden[static_cast<unsigned char>(c)] & kForbiddenHost;
}

bool is_forbidden_domain_code_point(char c) {
  return kForbidden[static_cast<unsigned char>(c)] & kForbiddenDomain;
}

std::expected<std::string, std::string> domain_to_ascii(std::string_view domain) {
  if (is_plain_ascii_domain(domain)) {
    std::string result(domain);
    for (char& c : result) {
      if (is_forbidden_domain_code_point(c)) {
        return std::unexpected("forbidden host code point in host");
      }
      c = ascii_lower(c);
    }
    if (result.empty()) return std::unexpected("empty host");
    return result;
  }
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
