#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velto::url::detail {

// The percent-encode sets, each including every set listed before it except where
// noted. Bytes >= 0x80 (UTF-8 of non-ASCII code points) belong to every set.
enum class EncodeSet {
  c0_control,     // C0 controls and everything above '~'
  fragment,       // c0_control + space " < > `
  query,          // c0_control + space " # < >
  special_query,  // query + '
  path,           // query + ? ^ ` { }
  userinfo,       // path + / : ; = @ [ \ ] |
};

// One bit per set: bit n is set when the byte belongs to the set with value n.
constexpr std::array<std::uint8_t, 256> build_encode_set_table() {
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
  for (unsigned char b : {'?', '^', '`', '{', '}'}) add(b, EncodeSet::path);
  for (unsigned char b : {'/', ':', ';', '=', '@', '[', '\\', ']', '|'}) {
    add(b, EncodeSet::userinfo);
  }
  return table;
}

inline constexpr std::array<std::uint8_t, 256> kEncodeSetTable = build_encode_set_table();

inline bool in_encode_set(unsigned char byte, EncodeSet set) {
  return (kEncodeSetTable[byte] >> static_cast<int>(set)) & 1u;
}

// Appends `byte` to `out`, as "%XX" when it belongs to `set`.
void percent_encode_byte(unsigned char byte, EncodeSet set, std::string& out);
void percent_encode(std::string_view input, EncodeSet set, std::string& out);

// Replaces each "%XX" (two hex digits) with its byte; other '%' are kept.
std::string percent_decode(std::string_view input);

bool is_ascii_hex_digit(char c);
int hex_value(char c);

}  // namespace velto::url::detail
