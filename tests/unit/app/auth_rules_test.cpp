/*
 * Checks the host comparison and the authentication rules built around it. is_same_host must
 * ignore letter case, trailing dots and IPv6 brackets in either argument order. answer_sign_in and
 * accepts_certificate must act only for the configured host, and only when the matching setting is
 * on. sign_in_texts must build the prompt wording from the host as received, the realm and the
 * retry flag.
 */
#include <gtest/gtest.h>

#include "app/auth/challenge_rules.h"
#include "app/auth/host_match.h"

namespace velto {
namespace {

TEST(SameHost, IgnoresCaseTrailingDotsAndIpv6Brackets) {
  // One pair of hosts and whether they must compare equal.
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // Any number of trailing dots drops, so "example.com..." still matches. "." and "" compare
  // equal, but "" never matches a real host. A subdomain, a shorter name or an added label never
  // matches.
  const Case cases[] = {
      {"example.com", "example.com", true},
      {"EXAMPLE.com.", "example.COM", true},
      {"example.com...", "Example.Com", true},
      {"example.com", "example.com.", true},
      {"[::1]", "::1", true},
      {"127.0.0.1", "127.0.0.1.", true},
      {"example.com", "www.example.com", false},
      {"example.com", "example.co", false},
      {"example.com", "example.com.evil", false},
      {"évil.com", "ÉVIL.com", false},  // only ASCII letters fold
      {"", "example.com", false},
      {".", "", true},
  };
  // Each pair is checked in both orders, so a comparison that folds only one side fails.
  for (const Case& c : cases) {
    EXPECT_EQ(is_same_host(c.a, c.b), c.same) << c.a << " vs " << c.b;
    EXPECT_EQ(is_same_host(c.b, c.a), c.same) << c.b << " vs " << c.a;
  }
}

TEST(SignInRule, PromptsOnlyForBasicOfTheOwnHostWithTheSettingOn) {
  // The two flags are, as the cases show, sign-in prompting first and certificate acceptance
  // second.
  const AuthSettings both{"site.test", true, true};
  const AuthSettings certificates_only{"site.test", false, true};
  EXPECT_EQ(answer_sign_in(both, "site.test", AuthMethod::HttpBasic), SignInAnswer::Prompt);
  EXPECT_EQ(answer_sign_in(both, "SITE.test.", AuthMethod::HttpBasic), SignInAnswer::Prompt);
  EXPECT_EQ(answer_sign_in(both, "other.test", AuthMethod::HttpBasic), SignInAnswer::LeaveToEngine);
  EXPECT_EQ(answer_sign_in(both, "site.test", AuthMethod::Other), SignInAnswer::LeaveToEngine);
  EXPECT_EQ(answer_sign_in(both, "", AuthMethod::HttpBasic), SignInAnswer::LeaveToEngine);
  EXPECT_EQ(answer_sign_in(certificates_only, "site.test", AuthMethod::HttpBasic),
            SignInAnswer::LeaveToEngine);
  // An empty request host is left to the engine even when the configured host is empty too.
  EXPECT_EQ(answer_sign_in(AuthSettings{"", true, false}, "", AuthMethod::HttpBasic),
            SignInAnswer::LeaveToEngine);
}

TEST(CertificateRule, AcceptsOnlyTheOwnHostWithTheSettingOn) {
  // The configured host is mixed case, so folding applies to the configured side as well as the
  // request.
  const AuthSettings on{"Site.Test", false, true};
  EXPECT_TRUE(accepts_certificate(on, "site.test"));
  EXPECT_TRUE(accepts_certificate(on, "site.test."));
  EXPECT_FALSE(accepts_certificate(on, "other.test"));
  EXPECT_FALSE(accepts_certificate(on, "sub.site.test"));
  EXPECT_FALSE(accepts_certificate(on, ""));
  // Sign-in on and certificates off refuses the certificate even for the own host.
  EXPECT_FALSE(accepts_certificate(AuthSettings{"site.test", true, false}, "site.test"));
}

TEST(SignInTexts, FirstTryWithAndWithoutRealmAndRetry) {
  struct Case {
    std::optional<std::string_view> realm;
    bool retry;
    const char* message;
    const char* informative;
  };
  // An empty realm and a missing realm both fall back to "this server". On a retry the realm is
  // not shown at all.
  const Case cases[] = {
      {"Staff Area", false, "Sign In to Site.test.", "Enter the username and password for Staff Area."},
      {"", false, "Sign In to Site.test.", "Enter the username and password for this server."},
      {std::nullopt, false, "Sign In to Site.test.", "Enter the username and password for this server."},
      {"Staff Area", true, "Couldn't Sign In to Site.test.", "The username or password was incorrect. Try again."},
      {std::nullopt, true, "Couldn't Sign In to Site.test.", "The username or password was incorrect. Try again."},
  };
  for (const Case& c : cases) {
    // The host is shown as the server sent it.
    const SignInTexts texts = sign_in_texts("Site.test.", c.realm, c.retry);
    EXPECT_EQ(texts.message, c.message);
    EXPECT_EQ(texts.informative, c.informative);
  }
}

}  // namespace
}  // namespace velto
