/*
 * Checks the download helpers. trusted_page_url keeps a page URL only when it has the window's
 * current web origin. referrer_for follows the strict-origin-when-cross-origin rules.
 * build_download_headers emits Cookie, User-Agent and Referer in that order, and returns nothing
 * at all when a value is invalid.
 */
#include "app/invoke/download_headers.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

// Parses a fixed test URL, marking the test failed if the text does not parse.
url::Url parsed(const std::string& text) {
  auto u = url::parse(text);
  EXPECT_TRUE(u) << text;
  return *u;
}

TEST(TrustedPageUrl, OnlyThePageTheWindowShows) {
  struct Case {
    std::optional<std::string> page;
    std::optional<std::string> current;
    std::optional<std::string> expected;
  } cases[] = {
      {"https://site.test/a?b#c", "https://site.test/other", "https://site.test/a?b#c"},
      {"https://evil.test/", "https://site.test/", std::nullopt},
      {"http://site.test/", "https://site.test/", std::nullopt},
      {"https://site.test:8443/", "https://site.test/", std::nullopt},
      {std::nullopt, "https://site.test/", std::nullopt},
      {"https://site.test/", std::nullopt, std::nullopt},
      {"not a url", "https://site.test/", std::nullopt},
      {"velto://localhost/x", "velto://localhost/y", std::nullopt},
  };
  for (const auto& c : cases) {
    auto trusted = trusted_page_url(c.page, c.current);
    ASSERT_EQ(trusted.has_value(), c.expected.has_value()) << c.page.value_or("-");
    if (trusted) {
      EXPECT_EQ(trusted->href(), *c.expected);
    }
  }
}

TEST(ReferrerFor, StrictOriginWhenCrossOrigin) {
  struct Case {
    std::optional<std::string> referrer;
    std::string target;
    // Same origin keeps path and query but drops credentials and fragment. Cross-origin is cut to
    // the origin plus "/". An https to http downgrade sends nothing. A non-ASCII host is sent in
    // punycode. A non-http scheme on either side gives none.
    std::optional<std::string> expected;
  } cases[] = {
      {"https://u:p@site.test/page?q=1#frag", "https://site.test/file.zip",
       "https://site.test/page?q=1"},
      {"https://site.test/page", "https://cdn.test/file.zip", "https://site.test/"},
      {"https://site.test/page", "http://cdn.test/file.zip", std::nullopt},
      {"https://site.test/page", "http://site.test/file.zip", std::nullopt},
      {"http://site.test/page", "https://cdn.test/file.zip", "http://site.test/"},
      {"http://site.test:8080/p", "http://site.test:8080/f", "http://site.test:8080/p"},
      {"https://bücher.test/p", "https://cdn.test/f", "https://xn--bcher-kva.test/"},
      {"ftp://site.test/p", "https://site.test/f", std::nullopt},
      {"https://site.test/p", "ftp://site.test/f", std::nullopt},
      {std::nullopt, "https://site.test/f", std::nullopt},
      {"::bad::", "https://site.test/f", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(referrer_for(c.referrer, parsed(c.target)), c.expected)
        << c.referrer.value_or("-") << " -> " << c.target;
  }
}

TEST(BuildDownloadHeaders, OrderAndValidity) {
  const auto target = parsed("https://site.test/f");
  const HeaderList all = build_download_headers("a=1", "Agent/1", "https://site.test/p", target);
  const HeaderList expected = {
      {"Cookie", "a=1"}, {"User-Agent", "Agent/1"}, {"Referer", "https://site.test/p"}};
  EXPECT_EQ(all, expected);
  // A line break in the user agent empties the whole list rather than just dropping that header.
  EXPECT_TRUE(build_download_headers(std::nullopt, "bad\nagent", std::nullopt, target).empty());
}

}  // namespace
}  // namespace velto
