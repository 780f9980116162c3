#include <gtest/gtest.h>

#include "url/url.h"

namespace velto::url {
namespace {

TEST(UrlParser, ParsesAnOrdinaryHttpsUrl) {
  auto url = parse("https://user:pw@Example.COM:8080/a/b?q=1#frag");
  ASSERT_TRUE(url) << url.error().message;
  EXPECT_EQ(url->href(), "https://user:pw@example.com:8080/a/b?q=1#frag");
  EXPECT_EQ(url->scheme(), "https");
  EXPECT_EQ(url->username(), "user");
  EXPECT_EQ(url->password(), "pw");
  EXPECT_EQ(url->host(), "example.com");
  EXPECT_EQ(url->port(), 8080);
  EXPECT_EQ(url->pathname(), "/a/b");
  EXPECT_EQ(url->search(), "?q=1");
  EXPECT_EQ(url->hash(), "#frag");
  EXPECT_TRUE(url->is_special());
  EXPECT_FALSE(url->has_opaque_path());
  EXPECT_EQ(url->origin(), "https://example.com:8080");
}

TEST(UrlParser, RelativeUrlWithoutBaseFails) {
  auto url = parse("/just/a/path");
  ASSERT_FALSE(url);
  EXPECT_EQ(url.error().message, "Invalid URL: relative URL without a base");
}

}  // namespace
}  // namespace velto::url
