#include "app/auth/challenge_rules.h"

#include <fmt/format.h>

#include "app/auth/host_match.h"

namespace velto {

SignInAnswer answer_sign_in(const AuthSettings& settings, std::string_view challenge_host,
                            AuthMethod method) {
  if (challenge_host.empty() || settings.host.empty()) return SignInAnswer::LeaveToEngine;
  if (!is_same_host(challenge_host, settings.host)) return SignInAnswer::LeaveToEngine;
  if (settings.basic_auth && method == AuthMethod::HttpBasic) return SignInAnswer::Prompt;
  return SignInAnswer::LeaveToEngine;
}

bool accepts_certificate(const AuthSettings& settings, std::string_view host) {
  return settings.ignore_certificate_errors && !host.empty() && !settings.host.empty() &&
         is_same_host(host, settings.host);
}

SignInTexts sign_in_texts(std::string_view host, std::optional<std::string_view> realm,
                          bool retry) {
  if (retry) {
    return {fmt::format("Couldn't Sign In to {}", host),
            "The username or password was incorrect. Try again."};
  }
  if (realm && !realm->empty()) {
    return {fmt::format("Sign In to {}", host),
            fmt::format("Enter the username and password for {}.", *realm)};
  }
  return {fmt::format("Sign In to {}", host), "Enter the username and password for this server."};
}

}  // namespace velto
