/*
 * Checks and repairs UTF-8 text. sequence_length accepts only well-formed sequences by narrowing
 * the allowed second byte after the lead bytes E0, ED, F0 and F4, which rules out overlong forms,
 * surrogates and values above U+10FFFF. invalid_length uses the same ranges to measure how many
 * bad bytes one replacement character covers. is_valid_utf8 and to_valid_utf8 both step through
 * the text one sequence at a time.
 */
#include "url/utf8.h"

namespace velto::url::detail {
namespace {

// Length of the well-formed UTF-8 sequence at `i`, or 0 when it is ill-formed.
std::size_t sequence_length(std::string_view s, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;
  auto continuation = [&](std::size_t k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
    return k < s.size() && byte(k) >= lo && byte(k) <= hi;
  };
  // Lead bytes C0 and C1 are excluded because they could only encode ASCII in overlong form.
  if (b0 >= 0xC2 && b0 <= 0xDF) return continuation(i + 1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    // After E0 the second byte must be at least A0, which rules out overlong three-byte forms.
    unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
    unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;  // no surrogates
    return continuation(i + 1, lo, hi) && continuation(i + 2) ? 3 : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
    // F0 needs a second byte of at least 90 to avoid overlong forms, and F4 allows at most 8F so
    // the code point stays at or below U+10FFFF.
    unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;
    return continuation(i + 1, lo, hi) && continuation(i + 2) && continuation(i + 3) ? 4 : 0;
  }
  return 0;
}

// Length of the maximal ill-formed prefix at `i` that a decoder replaces with one U+FFFD.
std::size_t invalid_length(std::string_view s, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  std::size_t expected = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    expected = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    expected = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    expected = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    // Stray continuation bytes and invalid leads (80–C1, F5–FF) are replaced one byte at a time.
    return 1;
  }
  std::size_t n = 1;
  while (n < expected && i + n < s.size()) {
    unsigned char b = byte(i + n);
    // The count stops at the first byte that cannot continue the sequence: for E2 82 41, n is 2,
    // so E2 82 becomes one U+FFFD and 41 is kept.
    if (n == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) break;
    ++n;
  }
  return n;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  while (i < text.size()) {
    std::size_t n = sequence_length(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string to_valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = sequence_length(text, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // invalid_length is at least 1, so the loop always advances.
      i += invalid_length(text, i);
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace velto::url::detail
