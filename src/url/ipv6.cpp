/*
 * Parses the text of an IPv6 address into eight 16-bit pieces and serializes such pieces back to
 * text. The parser makes one pass with a position and a piece index, remembering the piece index
 * at which "::" appeared, then moves the pieces written after it to the end. The serializer picks
 * the zero run to compress, then prints each piece as lowercase hex without leading zeros.
 */
#include <optional>
#include <utility>

#include "url/ip_address.h"
#include "url/percent_encoding.h"

namespace velto::url::detail {

std::expected<Ipv6Address, std::string> parse_ipv6(std::string_view input) {
  const std::unexpected<std::string> invalid("invalid IPv6 address");
  Ipv6Address address{};
  std::size_t piece = 0;
  std::optional<std::size_t> compress;
  std::size_t p = 0;
  // Past the end reads as -1, keeping every lookahead in bounds.
  auto at = [&](std::size_t i) -> int { return i < input.size() ? input[i] : -1; };

  if (at(p) == ':') {
    if (at(p + 1) != ':') return invalid;
    p += 2;
    compress = ++piece;
  }
  while (at(p) != -1) {
    if (piece == 8) return invalid;
    if (at(p) == ':') {
      if (compress) return invalid;
      ++p;
      // In "1::2" the first colon was consumed after piece 0, so this one moves piece and compress
      // to 2.
      compress = ++piece;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    while (length < 4 && at(p) != -1 && is_ascii_hex_digit(input[p])) {
      value = value * 16 + static_cast<unsigned>(hex_value(input[p]));
      ++p;
      ++length;
    }
    if (at(p) == '.') {
      // An embedded IPv4 address fills the last two pieces.
      if (length == 0) return invalid;
      // Rewinds over the hex digits just read; they are reread as the first decimal number.
      p -= length;
      if (piece > 6) return invalid;
      int numbers_seen = 0;
      while (at(p) != -1) {
        std::optional<unsigned> ipv4_piece;
        if (numbers_seen > 0) {
          if (at(p) == '.' && numbers_seen < 4) {
            ++p;
          } else {
            return invalid;
          }
        }
        if (at(p) < '0' || at(p) > '9') return invalid;
        while (at(p) >= '0' && at(p) <= '9') {
          unsigned digit = static_cast<unsigned>(input[p] - '0');
          if (!ipv4_piece) {
            ipv4_piece = digit;
          } else if (*ipv4_piece == 0) {
            return invalid;  // no leading zeros
          } else {
            *ipv4_piece = *ipv4_piece * 10 + digit;
          }
          if (*ipv4_piece > 255) return invalid;
          ++p;
        }
        address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + *ipv4_piece);
        ++numbers_seen;
        // Two decimal numbers fill one piece: "1.2" gives 0x0102.
        if (numbers_seen == 2 || numbers_seen == 4) ++piece;
      }
      if (numbers_seen != 4) return invalid;
      break;
    }
    if (at(p) == ':') {
      ++p;
      if (at(p) == -1) return invalid;
    } else if (at(p) != -1) {
      return invalid;
    }
    address[piece++] = static_cast<std::uint16_t>(value);
  }
  if (compress) {
    // For "1::2", piece is 3 and compress 2: one swap moves the 2 from piece 2 to piece 7, leaving
    // zeros between.
    std::size_t swaps = piece - *compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(address[piece], address[*compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return invalid;
  }
  return address;
}

std::string serialize_ipv6(const Ipv6Address& address) {
  // Find the first longest run of at least two zero pieces.
  std::optional<std::size_t> compress;
  // Starting at 1 means a lone zero piece is never compressed; the strict > keeps the first of
  // equally long runs.
  std::size_t best = 1;
  for (std::size_t i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < 8 && address[end] == 0) ++end;
    if (end - i > best) {
      best = end - i;
      compress = i;
    }
    i = end;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < 8; ++i) {
    if (compress && i == *compress) {
      // The previous piece already wrote its colon, so only a run at index 0 needs two; for
      // 1,0,0,0,0,0,0,2 this prints "1:", then ":", then jumps to index 7 for "2".
      out += i == 0 ? "::" : ":";
      i += best - 1;
      continue;
    }
    unsigned piece = address[i];
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      unsigned nibble = (piece >> shift) & 0xF;
      // Shift 0 always prints, so a zero piece becomes "0".
      if (nibble != 0 || started || shift == 0) {
        out.push_back(kHex[nibble]);
        started = true;
      }
    }
    if (i != 7) out.push_back(':');
  }
  return out;
}

}  // namespace velto::url::detail
