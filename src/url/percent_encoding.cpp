/*
 * Percent-encodes the bytes that a given encode set selects, using uppercase hex, and decodes
 * "%XX" triplets back into bytes.
 */
#include "url/percent_encoding.h"


namespace velto::url::detail {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

void percent_encode_byte(unsigned char byte, EncodeSet set, std::string& out) {
  if (in_encode_set(byte, set)) {
    out.push_back('%');
    // When encoded, byte 0xE9 is written as "%E9", high nibble first.
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0xF]);
  } else {
    out.push_back(static_cast<char>(byte));
  }
}

void percent_encode(std::string_view input, EncodeSet set, std::string& out) {
  // Copy runs that need no encoding in one go; most input is such a run.
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << static_cast<int>(set));
  const char* data = input.data();
  std::size_t run = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(data[i]);
    if (!(kEncodeSetTable[byte] & bit)) continue;
    out.append(data + run, i - run);
    out.push_back('%');
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0xF]);
    run = i + 1;
  }
  out.append(data + run, input.size() - run);
}

bool is_ascii_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // Anything that is not a digit or lowercase hex letter is treated as uppercase, so callers check
  // is_ascii_hex_digit first.
  return c - 'A' + 10;
}

std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    // "%41" decodes to byte 0x41; a "%" without two hex digits after it, such as "%4" at the end
    // or "%zz", is copied as is.
    if (input[i] == '%' && i + 2 < input.size() && is_ascii_hex_digit(input[i + 1]) &&
        is_ascii_hex_digit(input[i + 2])) {
      out.push_back(static_cast<char>(hex_value(input[i + 1]) * 16 + hex_value(input[i + 2])));
      i += 2;
    } else {
      out.push_back(input[i]);
    }
  }
  return out;
}

}  // namespace velto::url::detail
