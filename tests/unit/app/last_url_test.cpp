/*
 * Checks that restorable_url trims and normalises saved text, accepting only http and https
 * addresses that have a host.
 */
#include <gtest/gtest.h>

#include "app/navigation/last_url.h"

namespace velto {
namespace {

TEST(LastUrl, RestoresOnlyWebAddresses) {
  struct Case {
    const char* text;
    std::optional<std::string> expected;
  };
  // Surrounding spaces and a trailing newline are trimmed. The host is lowercased, the default
  // port 80 is dropped and "../" is resolved. Other schemes and a missing host give none.
  const Case cases[] = {
      {"https://example.com/inbox?id=3#top", "https://example.com/inbox?id=3#top"},
      {"https://example.com/page\n", "https://example.com/page"},
      {"  http://EXAMPLE.com:80/a/../b  ", "http://example.com/b"},
      {"ftp://example.com/file", std::nullopt},
      {"about:blank", std::nullopt},
      {"velto://localhost/index.html", std::nullopt},
      {"plain words", std::nullopt},
      {"", std::nullopt},
      {"https://", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(restorable_url(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace velto
