#include <optional>

#include "url/ip_address.h"
#include "url/percent_encoding.h"

namespace velto::url::detail {
namespace {

// Anything above this does not fit any IPv4 address; saturating here keeps long
// digit runs from overflowing.
constexpr std::uint64_t kTooBig = std::uint64_t{1} << 33;

// One part: decimal, "0" prefix octal, "0x"/"0X" prefix hex; "" after a prefix is 0.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view part) {
  if (part.empty()) return std::nullopt;
  int radix = 10;
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    part.remove_prefix(2);
    radix = 16;
  } else if (part.size() >= 2 && part[0] == '0') {
    part.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (char c : part) {
    int digit;
    if (radix == 16) {
      if (!is_ascii_hex_digit(c)) return std::nullopt;
      digit = hex_value(c);
    } else {
      if (c < '0' || c > (radix == 8 ? '7' : '9')) return std::nullopt;
      digit = c - '0';
    }
    value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
    if (value > kTooBig) value = kTooBig;
  }
  return value;
}

}  // namespace

bool ends_in_a_number(std::string_view domain) {
  if (!domain.empty() && domain.back() == '.') {
    domain.remove_suffix(1);
  }
  std::size_t dot = domain.rfind('.');
  std::string_view last = dot == std::string_view::npos ? domain : domain.substr(dot + 1);
  if (!last.empty()) {
    bool all_digits = true;
    for (char c : last) all_digits = all_digits && c >= '0' && c <= '9';
    if (all_digits) return true;
  }
  return parse_ipv4_number(last).has_value();
}

std::expected<std::uint32_t, std::string> parse_ipv4(std::string_view input) {
  std::array<std::uint64_t, 4> numbers{};
  std::size_t count = 0;
  if (!input.empty() && input.back() == '.') input.remove_suffix(1);
  std::size_t start = 0;
  while (true) {
    std::size_t dot = input.find('.', start);
    std::string_view part =
        input.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (count == 4) return std::unexpected("invalid IPv4 address: more than four parts");
    auto number = parse_ipv4_number(part);
    if (!number) return std::unexpected("invalid IPv4 address");
    numbers[count++] = *number;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (numbers[i] > 255) return std::unexpected("invalid IPv4 address: part out of range");
  }
  std::uint64_t last = numbers[count - 1];
  if (last >= (std::uint64_t{1} << (8 * (5 - count)))) {
    return std::unexpected("invalid IPv4 address: part out of range");
  }
  std::uint64_t address = last;
  for (std::size_t i = 0; i + 1 < count; ++i) address += numbers[i] << (8 * (3 - i));
  return static_cast<std::uint32_t>(address);
}

std::string serialize_ipv4(std::uint32_t address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xFF);
    if (shift > 0) out.push_back('.');
  }
  return out;
}

}  // namespace velto::url::detail
