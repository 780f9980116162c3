/*
 * Tests for the URL pattern functions: `validate_pattern` checks pattern text, `pattern_matches`
 * tests a pattern against a parsed `Url`, and `origin_pattern` builds a pattern from a `Url`'s
 * origin. The tests call `parse` first so that matching and origin building work on the parser's
 * form of a URL, not on the raw text. Validation errors are compared word for word, so any change
 * to a message breaks a test. The origin tests tie the functions together: each built pattern must
 * match the URL it came from.
 */
#include <gtest/gtest.h>

#include <string>

#include "url/url.h"
#include "url/url_pattern.h"

namespace velto::url {
namespace {

// Parses a URL that a test relies on. A failed parse is recorded as a test failure but does not
// stop the test.
Url must_parse(std::string_view text) {
  auto url = parse(text);
  EXPECT_TRUE(url) << text;
  // On a failed parse a default `Url` is returned so the loop can go on. The match or origin check
  // that follows will then usually fail as well.
  return url ? *url : Url{};
}

// Covers escaped IPv6 colons, an explicit port, a trailing `*` with and without a slash before it,
// an exact path, non-ASCII hosts and upper-case hosts.
TEST(UrlPatternValidation, AcceptsLiteralOriginPatterns) {
  for (const char* pattern :
       {"https://example.com/*", "http://example.com:8080/*", "http://[\\:\\:1]:8080/*",
        "https://example.com/app/*", "https://example.com/exact", "https://example.com/app*",
        "http://127.0.0.1:3000/*", "https://bücher.de/*", "https://EXAMPLE.com/*"}) {
    auto valid = validate_pattern(pattern);
    // The ternary reads `error()` only when `valid` holds no value.
    EXPECT_TRUE(valid) << pattern << ": " << (valid ? "" : valid.error());
  }
}

struct InvalidPattern {
  const char* pattern;
  const char* error;
};

// Each entry pairs a bad pattern with the reason text that `validate_pattern` must report. `*` and
// `?` are refused in the scheme and host. A `*` is refused anywhere in the path except at its end.
// A literal `:` in the host or path must be escaped as `\:`. A query or fragment is refused.
TEST(UrlPatternValidation, RejectsPatternSyntaxWithAClearError) {
  const InvalidPattern cases[] = {
      {"example.com/*", "expected a scheme followed by \"://\""},
      {"ht*tp://example.com/*", "the scheme must be literal, found '*'"},
      {"https://*.example.com/*", "the host must be literal, found '*'"},
      {"https://exa?mple.com/*", "the host must be literal, found '?'"},
      {"https://ex(ample).com/*", "the host must be literal, found '('"},
      {"https://{a,b}.com/*", "the host must be literal, found '{'"},
      {"https://a+b.com/*", "the host must be literal, found '+'"},
      {"https://exa\\mple.com/*", "only \"\\:\" may be escaped in the host"},
      {"http://[::1]:8080/*", "a ':' inside the host must be written \"\\:\""},
      {"https://example.com", "expected a path starting with \"/\" after the host"},
      {"https:///*", "the host is empty"},
      {"https://user@example.com/*", "credentials are not allowed"},
      {"https://example.com:80a/*", "the port must be digits only, found 'a'"},
      {"https://example.com:/*", "the port is empty"},
      {"https://example.com:65536/*", "the port is out of range"},
      {"https://example.com/a*b", "'*' is only allowed at the end of the path"},
      {"https://example.com/*?q=1", "'*' is only allowed at the end of the path"},
      {"https://example.com/a?q=1", "a query or fragment is not allowed"},
      {"https://example.com/:id", "a ':' in the path must be written \"\\:\""},
      {"https://example.com/(a)", "the path must be literal, found '('"},
  };
  for (const InvalidPattern& c : cases) {
    auto valid = validate_pattern(c.pattern);
    ASSERT_FALSE(valid) << c.pattern;
    EXPECT_EQ(valid.error(),
              std::string("Invalid URL pattern \"") + c.pattern + "\": " + c.error);
  }
}

// A host that passes the literal-character checks still goes through the URL host parser. The
// parser's own message is carried inside the pattern error, after `invalid host "<host>"`.
TEST(UrlPatternValidation, RejectsHostsTheUrlParserRejects) {
  auto valid = validate_pattern("https://exa mple.com/*");
  ASSERT_FALSE(valid);
  EXPECT_EQ(valid.error(),
            "Invalid URL pattern \"https://exa mple.com/*\": invalid host \"exa mple.com\" "
            "(forbidden host code point in host)");
  // These two hosts are checked only for being refused, not for their message text.
  EXPECT_FALSE(validate_pattern("http://[\\:\\:g]/*"));
  EXPECT_FALSE(validate_pattern("http://1.2.3.999/*"));
}

struct MatchCase {
  const char* pattern;
  const char* url;
  bool matches;
};

TEST(UrlPatternMatching, MatchesSchemeHostPortAndPath) {
  const MatchCase cases[] = {
      // The whole origin, whatever the path, query, fragment or credentials.
      {"https://example.com/*", "https://example.com/", true},
      {"https://example.com/*", "https://example.com", true},
      {"https://example.com/*", "https://example.com/a/b?q=1#frag", true},
      {"https://example.com/*", "https://user:pw@example.com/x", true},
      {"https://example.com/*", "https://EXAMPLE.com:443/", true},
      {"https://example.com/*", "http://example.com/", false},
      {"https://example.com/*", "https://example.com:8443/", false},
      {"https://example.com/*", "https://www.example.com/", false},
      {"https://example.com/*", "https://example.com.evil.test/", false},
      {"https://example.com/*", "https://evil.test/https://example.com/", false},
      {"https://example.com/*", "wss://example.com/", false},
      // Ports: a named port must be there; a default one in the pattern counts as none.
      {"http://example.com:8080/*", "http://example.com:8080/x", true},
      {"http://example.com:8080/*", "http://example.com/x", false},
      {"http://example.com:8080/*", "http://example.com:8081/x", false},
      {"https://example.com:443/*", "https://example.com/", true},
      // IPv6 with escaped colons, compared in the parser's form.
      {"http://[\\:\\:1]:8080/*", "http://[::1]:8080/", true},
      {"http://[\\:\\:1]:8080/*", "http://[0:0::1]:8080/a", true},
      {"http://[\\:\\:1]:8080/*", "http://[::2]:8080/", false},
      {"http://[\\:\\:1]:8080/*", "http://[::1]/", false},
      // Hosts in the parser's form.
      {"https://EXAMPLE.com/*", "https://example.com/", true},
      {"https://bücher.de/*", "https://xn--bcher-kva.de/", true},
      {"http://127.0.0.1/*", "http://0x7f.1/", true},
      // Paths.
      {"https://example.com/app/*", "https://example.com/app/x", true},
      {"https://example.com/app/*", "https://example.com/app/", true},
      {"https://example.com/app/*", "https://example.com/app", false},
      {"https://example.com/app/*", "https://example.com/application", false},
      {"https://example.com/app/*", "https://example.com/app/../admin", false},
      {"https://example.com/app*", "https://example.com/application", true},
      {"https://example.com/exact", "https://example.com/exact?q#f", true},
      {"https://example.com/exact", "https://example.com/exact/", false},
      {"https://example.com/a\\:b", "https://example.com/a:b", true},
      {"https://example.com/a b", "https://example.com/a%20b", true},
      // An invalid pattern matches nothing.
      {"https://*.example.com/*", "https://www.example.com/", false},
  };
  // `pattern_matches` takes the pattern as text each time. The last case shows that an invalid
  // pattern gives `false` rather than an error.
  for (const MatchCase& c : cases) {
    EXPECT_EQ(pattern_matches(c.pattern, must_parse(c.url)), c.matches)
        << c.pattern << " against " << c.url;
  }
}

struct OriginPatternCase {
  const char* url;
  const char* pattern;
};

TEST(OriginPattern, BuildsOnePatternPerOrigin) {
  const OriginPatternCase cases[] = {
      {"https://example.com/some/page?q=1#top", "https://example.com/*"},
      {"https://example.com:443/", "https://example.com/*"},
      {"http://example.com:80/", "http://example.com/*"},
      {"http://example.com:8080/app", "http://example.com:8080/*"},
      {"https://example.com:80/", "https://example.com:80/*"},
      {"http://[::1]:8080/", "http://[\\:\\:1]:8080/*"},
      {"http://[2001:db8::1]/", "http://[2001\\:db8\\:\\:1]/*"},
      {"https://BÜCHER.de/", "https://xn--bcher-kva.de/*"},
  };
  for (const OriginPatternCase& c : cases) {
    Url url = must_parse(c.url);
    auto pattern = origin_pattern(url);
    // The message reads `pattern.error()` only when the assertion fails, which is when `pattern`
    // holds no value.
    ASSERT_TRUE(pattern) << c.url << ": " << pattern.error();
    EXPECT_EQ(*pattern, c.pattern) << c.url;
    // The built pattern must match its own URL, so a built pattern can be fed straight to
    // `pattern_matches`.
    EXPECT_TRUE(pattern_matches(*pattern, url)) << c.url;
  }
}

// URLs without a host get one message. Non-HTTP(S) schemes, and hosts holding `*`, `(` or `{`, get
// another.
TEST(OriginPattern, RefusesWhatIsNotALiteralHttpOrigin) {
  const std::pair<const char*, const char*> cases[] = {
      {"about:blank", "Remote IPC requires a hostname"},
      {"file:///home/user/index.html", "Remote IPC requires a hostname"},
      {"ftp://example.com/", "Remote IPC requires a literal HTTP or HTTPS origin"},
      {"wss://example.com/", "Remote IPC requires a literal HTTP or HTTPS origin"},
      {"sc://example.com/", "Remote IPC requires a literal HTTP or HTTPS origin"},
      {"https://a*b.example.com/", "Remote IPC requires a literal HTTP or HTTPS origin"},
      {"https://a(b).example.com/", "Remote IPC requires a literal HTTP or HTTPS origin"},
      {"https://a{b}.example.com/", "Remote IPC requires a literal HTTP or HTTPS origin"},
  };
  for (const auto& [text, error] : cases) {
    auto pattern = origin_pattern(must_parse(text));
    // `*pattern` is streamed only when the assertion fails, which is when `pattern` does hold a
    // value.
    ASSERT_FALSE(pattern) << text << " gave " << *pattern;
    EXPECT_EQ(pattern.error(), error) << text;
  }
}

TEST(OriginPattern, HostsTheValidatorRefusesFailWithItsError) {
  // '+' is a legal domain character but a modifier in pattern syntax.
  auto pattern = origin_pattern(must_parse("https://a+b.example.com/"));
  ASSERT_FALSE(pattern);
  EXPECT_EQ(pattern.error(),
            "Invalid URL pattern \"https://a+b.example.com/*\": the host must be literal, "
            "found '+'");
}

}  // namespace
}  // namespace velto::url
