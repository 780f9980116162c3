#pragma once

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
  path,           // query + ? ` { }
  userinfo,       // path + / : ; = @ [ \ ] ^ |
};

bool in_encode_set(unsigned char byte, EncodeSet set);

// Appends `byte` to `out`, as "%XX" when it belongs to `set`.
void percent_encode_byte(unsigned char byte, EncodeSet set, std::string& out);
void percent_encode(std::string_view input, EncodeSet set, std::string& out);

// Replaces each "%XX" (two hex digits) with its byte; other '%' are kept.
std::string percent_decode(std::string_view input);

bool is_ascii_hex_digit(char c);
int hex_value(char c);

}  // namespace velto::url::detail
