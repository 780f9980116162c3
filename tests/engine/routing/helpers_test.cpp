// Shared routing helpers and sign-in recognition, evaluated in the engine.
#include "engine_fixture.h"

namespace velto::test {
namespace {

// Checks the engine's shared routing helpers by calling the page's global functions through js()
// and comparing the JSON they return. The helpers covered are root-domain reduction of host names,
// normalising of popup addresses, the internal-address matcher built from an optional pattern, and
// recognition of sign-in addresses and popups. Each test loads the one static page that SetUp
// registers at "/" before running any script. Table-driven cases stream their input as the failure
// message, so a failing row names itself. Where a helper is expected to log, the fixture's
// captured console is searched for the exact prefix.
class HelpersTest : public EngineTest {
 protected:
  // Only registers the page; each test still calls load("/") itself before running script in it.
  void SetUp() override {
    EngineTest::SetUp();
    html("/", "<p>helpers</p>");
  }
};

TEST_F(HelpersTest, RootDomains) {
  ASSERT_TRUE(load("/"));
  // Each pair is a JavaScript source literal and the expected root domain. Quotes are part of the
  // literal so that undefined and null can be passed as bare values. Multi-part suffix rows keep
  // one label in front of the suffix, e.g. 'a.b.example.co.uk' keeps 'example' before 'co.uk'.
  // Shared hosting suffixes keep the user's label. Dotted, bracketed, bare IPv6 and hex address
  // forms come back whole, apart from lower case and a dropped trailing dot.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"'www.example.com'", "example.com"},
      {"'a.b.example.co.uk'", "example.co.uk"},
      {"'co.uk'", "co.uk"},                    // only a listed suffix
      {"'WWW.Example.COM.'", "example.com"},   // case and trailing dot
      {"'alice.github.io'", "alice.github.io"},
      {"'docs.alice.gitlab.io'", "alice.gitlab.io"},
      {"'my-site.pages.dev'", "my-site.pages.dev"},
      {"'shop.example.com.au'", "example.com.au"},
      {"'intranet'", "intranet"},              // single label: itself
      {"'10.0.0.1'", "10.0.0.1"},              // an IP address is its own site
      {"'192.168.0.10.'", "192.168.0.10"},
      {"'[::1]'", "[::1]"},
      {"'[2001:DB8::1]'", "[2001:db8::1]"},
      {"'fe80::1'", "fe80::1"},
      {"'0x7f000001'", "0x7f000001"},
      {"'1.example.com'", "example.com"},      // digits in another label: a domain
      {"undefined", ""},
      {"null", ""},
      {"''", ""},
  };
  for (const auto& [arg, expected] : cases) {
    // The argument is spliced into the script verbatim, which is why the table holds quoted
    // literals rather than plain values.
    EXPECT_EQ(js("return getRootDomain(" + arg + ");"), expected) << arg;
  }
  // Pins the size of the multi-part suffix list, so any change to that list fails here until this
  // count is updated with it.
  EXPECT_EQ(js("return MULTI_PART_PUBLIC_SUFFIXES.length;"), 20);
}

TEST_F(HelpersTest, NormalizePopupUrl) {
  ASSERT_TRUE(load("/"));
  // Missing, empty or whitespace-only input becomes about:blank. null passes through as null,
  // other strings are kept untrimmed, and a non-string such as 5 keeps its type.
  EXPECT_EQ(js("return [normalizePopupUrl(undefined), normalizePopupUrl(''), normalizePopupUrl('  \\t'),"
               " normalizePopupUrl(null), normalizePopupUrl(' /x '), typeof normalizePopupUrl(5)];"),
            (Json{"about:blank", "about:blank", "about:blank", nullptr, " /x ", "number"}));
}

TEST_F(HelpersTest, InternalUrlMatcherByHost) {
  ASSERT_TRUE(load("/"));
  // An empty pattern means no pattern, so this matcher decides purely by comparing the root
  // domains of the address and the base.
  js("window.m = createInternalUrlMatcher('');");
  // Each tuple is address, base page address, expected. Two IPs, or two users on a shared hosting
  // suffix, are foreign because each is its own root domain. Unparsable addresses, relative bases
  // and non-web schemes never count as internal.
  const std::vector<std::tuple<std::string, std::string, bool>> cases = {
      {"https://app.example.com/x", "https://example.com/", true},
      {"http://api.example.com:8080/y?q", "https://www.example.com/", true},  // scheme and port play no part
      {"https://example.org/", "https://example.com/", false},
      {"https://evil-example.com/", "https://example.com/", false},
      {"https://alice.github.io/", "https://bob.github.io/", false},
      {"http://10.0.0.2/", "http://10.0.0.1/", false},         // IPs share no root domain
      {"http://10.0.0.1:8080/x", "http://10.0.0.1/", true},
      {"http://[::2]/", "http://[::1]/", false},
      {"http://0.1/", "http://10.0.0.1/", false},
      {"not a url", "https://example.com/", false},
      {"https://example.com/", "relative/base", false},
      {"mailto:a@example.com", "https://example.com/", false},
  };
  for (const auto& [u, base, expected] : cases) {
    // Json::dump turns each argument into a quoted, escaped JavaScript string literal.
    EXPECT_EQ(js("return m(" + Json(u).dump() + ", " + Json(base).dump() + ");"), expected) << u << " vs " << base;
  }
}

TEST_F(HelpersTest, InternalUrlMatcherByPattern) {
  ASSERT_TRUE(load("/"));
  // Four backslashes in C++ give two in the JS source and one in the pattern, escaping each dot.
  // Once a pattern is set, shared hosts play no part: the first check matches despite a foreign
  // base, and the second fails although address and base share a host.
  js("window.m = createInternalUrlMatcher('^https://docs\\\\.example\\\\.com/|tenant=acme');");
  EXPECT_EQ(js("return m('https://docs.example.com/a', 'https://other.org/');"), true);
  EXPECT_EQ(js("return m('https://www.example.com/a', 'https://www.example.com/');"), false);
  // A foreign host that merely carries the matched text counts too.
  EXPECT_EQ(js("return m('https://foreign.net/?tenant=acme', '');"), true);
}

TEST_F(HelpersTest, InvalidPatternIsLoggedAndHostRulesTakeOver) {
  ASSERT_TRUE(load("/"));
  // An unclosed group cannot compile; the matcher is still expected to answer by root domain,
  // exactly as in the host-based test.
  EXPECT_EQ(js("const m = createInternalUrlMatcher('(unclosed');"
               " return [m('https://a.example.com/', 'https://example.com/'), m('https://x.org/', 'https://example.com/')];"),
            (Json{true, false}));
  EXPECT_TRUE(console_has("error", "[Velto] Invalid internal_url_regex pattern:"));
}

TEST_F(HelpersTest, SignInRecognition) {
  ASSERT_TRUE(load("/"));
  // Known providers are recognised by host. A country-code variant of the accounts host counts,
  // but not when another domain follows it. On any host, path words must stand as whole segments,
  // e.g. /tenant/login counts while /login-tips and /settings/sso/providers do not. The dialog
  // word counts only as the first or second segment.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://accounts.google.com/o/oauth2/v2/auth", true},
      {"https://accounts.google.de/ServiceLogin", true},
      {"https://accounts.google.co.uk/x", true},
      {"https://accounts.google.com.au/x", true},
      {"https://accounts.google.evil.com/x", false},
      {"https://login.microsoftonline.com/common", true},
      {"https://appleid.apple.com/", true},
      {"https://acme.okta.com/", true},
      {"https://okta.com.evil.net/", false},
      {"https://corp.onelogin.com/", true},
      {"https://www.facebook.com/v19.0/dialog/oauth", true},
      {"https://facebook.com/dialog", true},
      {"https://www.facebook.com/groups/dialog/x", true},  // second segment
      {"https://www.facebook.com/groups/x/dialog", false},
      {"https://example.com/tenant/login", true},
      {"https://example.com/login-tips", false},
      {"https://example.com/api/oauth2/v1/authorize", true},
      {"https://example.com/saml2/acs", true},
      {"https://example.com/sso/saml", true},
      {"https://example.com/adfs/ls/?wa=wsignin", true},
      {"https://example.com/settings/sso/providers", false},
      {"https://example.com/page?next=/login", false},  // queries are never looked at
      {"https://example.com/page#/login", false},
  };
  for (const auto& [u, expected] : cases) {
    EXPECT_EQ(js("return isAuthLink(" + Json(u).dump() + ");"), expected) << u;
  }
  // Recognition is expected to log each hit, with the full address of the first row.
  EXPECT_TRUE(console_has("log", "[Velto] OAuth URL detected: https://accounts.google.com/o/oauth2/v2/auth"));
  // Window names match case-sensitively, so 'oauth' counts but 'OAuth' does not. matchesAuthUrl
  // resolves its first argument against the base, so '/login' on any base counts. An unresolvable
  // pair gives false rather than throwing.
  EXPECT_EQ(js("return [isAuthPopup('https://example.com/x', 'oauth'), isAuthPopup('https://example.com/x', 'OAuth'),"
               " isAuthPopup('https://example.com/x', 'AppleAuthentication'), matchesAuthUrl('/login', 'https://a.b/c'),"
               " matchesAuthUrl('::', 'not a base')];"),
            (Json{true, false, true, true, false}));
}

}  // namespace
}  // namespace velto::test
