#include "url/idna.h"

#include <unicode/uidna.h>

#include <array>
#include <cstdint>
#include <memory>

namespace velto::url::detail {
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

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_ace_prefix(std::string_view label) {
  return label.size() >= 4 && ascii_lower(label[0]) == 'x' && ascii_lower(label[1]) == 'n' &&
         label[2] == '-' && label[3] == '-';
}

// Plain ASCII without any "xn--" label: UTS 46 only lower-cases such a domain.
bool is_plain_ascii_domain(std::string_view domain) {
  for (std::size_t i = 0; i < domain.size(); ++i) {
    if (static_cast<unsigned char>(domain[i]) >= 0x80) return false;
    if ((i == 0 || domain[i - 1] == '.') && starts_with_ace_prefix(domain.substr(i))) return false;
  }
  return true;
}

// Hyphen placement and DNS lengths are not checked for URLs: hosts such as "-x-.com"
// or a 64-byte label are valid there. ICU always reports them, so they are ignored.
constexpr std::uint32_t kIgnoredErrors =
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

struct IdnaCloser {
  void operator()(UIDNA* idna) const { uidna_close(idna); }
};

// One UTS 46 processor for the whole program: non-transitional, bidi and joiner rules
// checked, STD3 rules left off (the forbidden code point check below takes their place).
// An ICU UIDNA object is immutable once opened and safe to share between threads.
const UIDNA* uts46() {
  static const std::unique_ptr<UIDNA, IdnaCloser> idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* opened = uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                                        UIDNA_NONTRANSITIONAL_TO_ASCII |
                                        UIDNA_NONTRANSITIONAL_TO_UNICODE,
                                    &status);
    return std::unique_ptr<UIDNA, IdnaCloser>(U_SUCCESS(status) ? opened : nullptr);
  }();
  return idna.get();
}

std::expected<std::string, std::string> uts46_to_ascii(std::string_view domain) {
  const UIDNA* idna = uts46();
  if (!idna) return std::unexpected("international domain names are unavailable");
  if (domain.size() > static_cast<std::size_t>(INT32_MAX / 4)) {
    return std::unexpected("invalid international domain name");
  }
  // Punycode rarely grows a name by more than a few bytes per label; one retry covers
  // the rest.
  std::string out(domain.size() + 64, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    int32_t length = uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()),
                                            out.data(), static_cast<int32_t>(out.size()), &info,
                                            &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
      out.assign(static_cast<std::size_t>(length), '\0');
      continue;
    }
    if (U_FAILURE(status) || (info.errors & ~kIgnoredErrors) != 0) {
      return std::unexpected("invalid international domain name");
    }
    out.resize(static_cast<std::size_t>(length));
    return out;
  }
  return std::unexpected("invalid international domain name");
}

}  // namespace

bool is_forbidden_host_code_point(char c) {
  return kForbidden[static_cast<unsigned char>(c)] & kForbiddenHost;
}

bool is_forbidden_domain_code_point(char c) {
  return kForbidden[static_cast<unsigned char>(c)] & kForbiddenDomain;
}

std::expected<std::string, std::string> domain_to_ascii(std::string_view domain) {
  std::string result;
  if (is_plain_ascii_domain(domain)) {
    result.assign(domain);
    for (char& c : result) c = ascii_lower(c);
  } else {
    auto ascii = uts46_to_ascii(domain);
    if (!ascii) return ascii;
    result = std::move(*ascii);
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
