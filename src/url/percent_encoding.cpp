#include "url/percent_encoding.h"

#include <array>
#include <cstdint>

namespace velto::url::detail {
namespace {

// One bit per set: bit n is set when the byte belongs to the set with value n.
constexpr std::array<std::uint8_t, 256> build_table() {
  std::array<std::uint8_t, 256> table{};
  auto add = [&table](unsigned char byte, EncodeSet from) {
    // Sets are nested in declaration order, except special_query, which is not
    // contained in path or userinfo.
    for (int set = static_cast<int>(from); set <= static_cast<int>(EncodeSet::userinfo); ++set) {
      if (from == EncodeSet::special_query && set != static_cast<int>(EncodeSet::special_query)) {
        continue;
      }
      table[byte] |= static_cast<std::uint8_t>(1u << set);
    }
  };
  for (int b = 0; b < 0x20; ++b) add(static_cast<unsigned char>(b), EncodeSet::c0_control);
  for (int b = 0x7F; b < 0x100; ++b) add(static_cast<unsigned char>(b), EncodeSet::c0_control);
  for (unsigned char b : {' ', '"', '<', '>'}) add(b, EncodeSet::fragment);
  // '`' is in the fragment set but not in the query set; the path set adds it back.
  table['`'] |= 1u << static_cast<int>(EncodeSet::fragment);
  add('#', EncodeSet::query);
  add('\'', EncodeSet::special_query);
  for (unsigned char b : {'?', '`', '{', '}'}) add(b, EncodeSet::path);
  for (unsigned char b : {'/', ':', ';', '=', '@', '[', '\\', ']', '^', '|'}) {
    add(b, EncodeSet::userinfo);
  }
  return table;
}

constexpr std::array<std::uint8_t, 256> kTable = build_table();
constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

bool in_encode_set(unsigned char byte, EncodeSet set) {
  return (kTable[byte] >> static_cast<int>(set)) & 1u;
}

void percent_encode_byte(unsigned char byte, EncodeSet set, std::string& out) {
  if (in_encode_set(byte, set)) {
    out.push_back('%');
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0xF]);
  } else {
    out.push_back(static_cast<char>(byte));
  }
}

void percent_encode(std::string_view input, EncodeSet set, std::string& out) {
  for (char c : input) percent_encode_byte(static_cast<unsigned char>(c), set, out);
}

bool is_ascii_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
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
