/*
 * Tests for cookie selection on IP-address hosts, for joining cookies into a `Cookie` header, and
 * for the header-text checks that guard against CR/LF injection.
 */
#include "util/download/cookie_header.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

// Builds a record with value `v`. By default it has path `/`, is not secure and has no expiry.
CookieRecord cookie(std::string name, std::string domain, std::string path = "/",
                    bool secure = false, std::optional<std::int64_t> expires = std::nullopt) {
  return {std::move(name), "v", std::move(domain), std::move(path), secure, expires};
}

// Joins cookie names with commas so a whole selection, in order, can be compared as one string.
std::string names(const std::vector<CookieRecord>& cookies) {
  std::string out;
  for (const auto& c : cookies) out += (out.empty() ? "" : ",") + c.name;
  return out;
}

// The expected lists show the rules. The domain must equal the address, with a leading dot
// allowed. A secure cookie needs `https`. An expiry at or before `now` drops the cookie, and so
// does an expiry of 0. The path must match on segment boundaries, so `/fil` is not a prefix of
// `/files/a.bin`. A record with no domain is skipped. Longer matching paths come first, and the
// non-slash `relative` path is still selected and listed last.
TEST(IpHostCookies, SelectsByAddressSchemeExpiryAndPath) {
  constexpr std::int64_t now = 1'700'000'000;
  const std::vector<CookieRecord> store = {
      cookie("plain", "127.0.0.1"),
      cookie("dotted", ".127.0.0.1"),
      cookie("other_ip", "127.0.0.2"),
      cookie("named", "localhost"),
      cookie("secure", "127.0.0.1", "/", true),
      cookie("expired", "127.0.0.1", "/", false, now - 1),
      cookie("zero_expiry", "127.0.0.1", "/", false, 0),
      cookie("future", "127.0.0.1", "/", false, now + 60),
      cookie("deep", "127.0.0.1", "/files/"),
      cookie("exact", "127.0.0.1", "/files/a.bin"),
      cookie("prefix_only", "127.0.0.1", "/fil"),
      cookie("odd_path", "127.0.0.1", "relative"),
      {"no_domain", "v", std::nullopt, "/", false, std::nullopt},
  };
  EXPECT_EQ(names(cookies_for_ip_host(store, "127.0.0.1", "http", "/files/a.bin", now)),
            "exact,deep,plain,dotted,future,odd_path");
  EXPECT_EQ(names(cookies_for_ip_host(store, "127.0.0.1", "https", "/", now)),
            "plain,dotted,secure,future,odd_path");
}

TEST(IpHostCookies, Ipv6ComparesTheAddressNotTheText) {
  const std::vector<CookieRecord> store = {cookie("v6", "[0:0:0:0:0:0:0:1]"),
                                           cookie("v4", "127.0.0.1"),
                                           cookie("bare", "::1")};
  // Both the full and the compressed spelling of `::1` match `[::1]`, with or without brackets,
  // while the IPv4 loopback does not.
  EXPECT_EQ(names(cookies_for_ip_host(store, "[::1]", "http", "/", 0)), "v6,bare");
}

TEST(IpHost, RecognisesAddressesOnly) {
  EXPECT_TRUE(is_ip_host("127.0.0.1"));
  EXPECT_TRUE(is_ip_host("[::1]"));
  EXPECT_FALSE(is_ip_host("example.com"));
  EXPECT_FALSE(is_ip_host("localhost"));
  EXPECT_FALSE(is_ip_host(""));
}

TEST(CookieHeaderValue, JoinsOrRefuses) {
  // An empty selection yields no header rather than an empty string.
  EXPECT_EQ(cookie_header_value({}), std::nullopt);
  std::vector<CookieRecord> two = {cookie("a", "h"), cookie("b", "h")};
  EXPECT_EQ(cookie_header_value(two), "a=v; b=v");
  // One bad value refuses the whole header, not just that cookie.
  two[1].value = "bad\r\nInjected: 1";
  EXPECT_EQ(cookie_header_value(two), std::nullopt);
}

TEST(HeaderValueChecks, ControlCharactersAndVisibleText) {
  // Tab and UTF-8 bytes are allowed in a header value, while LF and DEL are refused.
  // `is_visible_ascii` is stricter and refuses any non-ASCII byte.
  EXPECT_TRUE(is_valid_header_value("Mozilla/5.0\t(X11)"));
  EXPECT_TRUE(is_valid_header_value("caf\xc3\xa9"));
  EXPECT_FALSE(is_valid_header_value("a\nb"));
  EXPECT_FALSE(is_valid_header_value("a\x7f"));
  EXPECT_TRUE(is_visible_ascii("/next?x=1"));
  EXPECT_FALSE(is_visible_ascii("/caf\xc3\xa9"));
}

}  // namespace
}  // namespace velto
