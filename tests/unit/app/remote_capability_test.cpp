/*
 * Checks how configured windows become a capability for remote pages. configured_origin_patterns
 * turns each window whose url_type is "web" into an origin pattern and skips other types. It fails
 * with a message when an address is not a plain HTTP or HTTPS origin. build_remote_capability
 * wraps those patterns in a shell::Capability and copies webviews and permissions from a shipped
 * JSON document. with_windows builds the configs the tests need.
 */
#include <gtest/gtest.h>

#include "app/setup/remote_capability.h"

namespace velto {
namespace {

// One window per pair, with only url and url_type set; every other field keeps its default.
VeltoConfig with_windows(std::initializer_list<std::pair<const char*, const char*>> entries) {
  VeltoConfig config;
  for (const auto& [url, type] : entries) {
    WindowConfig w;
    w.url = url;
    w.url_type = type;
    config.windows.push_back(w);
  }
  return config;
}

TEST(RemoteCapability, OriginPatternsFromTheWebEntries) {
  struct Case {
    VeltoConfig config;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {with_windows({{"https://example.com/app/inbox?x=1#top", "web"}}), {"https://example.com/*"}},
      {with_windows({{"http://example.com:8080/", "web"}, {"https://example.com:443/", "web"}}),
       {"http://example.com:8080/*", "https://example.com/*"}},
      {with_windows({{"https://a.example/", "web"}, {"https://a.example/other", "web"},
                     {"https://b.example/", "web"}}),
       {"https://a.example/*", "https://b.example/*"}},
      {with_windows({{"http://[::1]:8080/", "web"}}), {"http://[\\:\\:1]:8080/*"}},
      {with_windows({{"index.html", "local"}, {"https://second.example/", "web"}}),
       {"https://second.example/*"}},
      {with_windows({{"index.html", "local"}}), {}},
  };
  for (const Case& c : cases) {
    auto patterns = configured_origin_patterns(c.config);
    ASSERT_TRUE(patterns) << patterns.error();
    EXPECT_EQ(*patterns, c.expected);
  }
}

TEST(RemoteCapability, RefusesAddressesThatAreNotLiteralWebOrigins) {
  struct Case {
    const char* url;
    const char* expected;
  };
  // file: fails first for having no host. Other schemes, a wildcard in the host and
  // percent-encoded braces fail as not literal.
  const Case cases[] = {
      {"file:///home/user/page.html", "Remote IPC requires a hostname"},
      {"ftp://example.com/", "Remote IPC requires a literal HTTP or HTTPS origin"},
      {"foo://example.com/", "Remote IPC requires a literal HTTP or HTTPS origin"},
      {"http://exa*mple.com/", "Remote IPC requires a literal HTTP or HTTPS origin"},
      {"https://%7Bexample%7D.com/", "Remote IPC requires a literal HTTP or HTTPS origin"},
  };
  for (const Case& c : cases) {
    auto patterns = configured_origin_patterns(with_windows({{c.url, "web"}}));
    ASSERT_FALSE(patterns) << c.url;
    EXPECT_EQ(patterns.error(), c.expected) << c.url;
  }
  // Text that does not parse as a URL only needs a non-empty message, not a fixed one.
  auto unparsable = configured_origin_patterns(with_windows({{"not a url", "web"}}));
  ASSERT_FALSE(unparsable);
  EXPECT_FALSE(unparsable.error().empty());
}

TEST(RemoteCapability, CopiesTheShippedCapabilityForTheConfiguredOrigins) {
  // A minimal shipped capability; only webviews and permissions are expected to carry over.
  const char* shipped = R"({"$schema": "x", "identifier": "velto-capability",
      "description": "d", "webviews": ["velto", "velto-*"],
      "permissions": ["allow-set-zoom", "shell:allow-open"]})";
  auto capability = build_remote_capability(with_windows({{"https://example.com/", "web"}}), shipped);
  ASSERT_TRUE(capability) << capability.error();
  // The result is an expected of an optional: the outer part reports parse success, and the inner
  // part says whether any web origin exists.
  ASSERT_TRUE(capability->has_value());
  const shell::Capability& c = **capability;
  // The identifier, the local flag and the remote URLs come from build_remote_capability, not from
  // the shipped document.
  EXPECT_EQ(c.identifier, "velto-configured-origins");
  EXPECT_FALSE(c.local);
  EXPECT_EQ(c.remote_urls, std::vector<std::string>{"https://example.com/*"});
  EXPECT_EQ(c.webviews, (std::vector<std::string>{"velto", "velto-*"}));
  EXPECT_EQ(c.permissions, (std::vector<std::string>{"allow-set-zoom", "shell:allow-open"}));

  // With no web windows, the result is success holding an empty optional.
  auto none = build_remote_capability(with_windows({{"index.html", "local"}}), shipped);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->has_value());
  // Malformed shipped JSON is an error even when web origins exist.
  EXPECT_FALSE(build_remote_capability(with_windows({{"https://e.com/", "web"}}), "{oops"));
}

}  // namespace
}  // namespace velto
