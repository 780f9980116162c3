#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velto {

// What the main window answers for the wrapped site: only challenges of this
// host, and only those the two settings ask for.
struct AuthSettings {
  std::string host;
  bool basic_auth = false;
  bool ignore_certificate_errors = false;
};

enum class AuthMethod { HttpBasic, Other };

enum class SignInAnswer {
  LeaveToEngine,  // the engine's own handling, as if we were not there
  Prompt,         // ask the user for a user name and password
};

// A server asking for credentials.  Only HTTP Basic of the site's own host is
// ours to answer; other hosts (embedded resources, sign-in providers) and
// other methods are left alone.
SignInAnswer answer_sign_in(const AuthSettings& settings, std::string_view challenge_host,
                            AuthMethod method);

// Whether a certificate the system rejects is accepted for this host anyway.
bool accepts_certificate(const AuthSettings& settings, std::string_view host);

// The texts of the sign-in prompt.
struct SignInTexts {
  std::string message;      // the bold headline, also the dialog's title
  std::string informative;  // the line below it
};

// host is the challenge's host as received; realm may be missing or empty;
// retry is true after a rejected user name and password.
SignInTexts sign_in_texts(std::string_view host, std::optional<std::string_view> realm,
                          bool retry);

}  // namespace velto
