#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/json/diagnostic.h"

namespace velto::shell {

// A named rule saying which webviews, which page origins and which
// permissions.  Permissions are "allow-<command>" / "deny-<command>" for the
// app's commands and "<service>:allow-<command>" for the shell's own.
struct Capability {
  std::string identifier;
  std::string description;
  std::vector<std::string> webviews;          // label patterns, "*" = any run of characters
  bool local = true;                          // the packaged pages' own origin
  std::optional<std::vector<std::string>> remote_urls;  // URL patterns
  std::vector<std::string> permissions;
};

// Stops at the first problem.  With `diagnostics` it goes on and records
// every problem there; the result is still the first problem.
std::expected<Capability, std::string> parse_capability(
    std::string_view json_text, std::vector<json::Diagnostic>* diagnostics = nullptr);

// The permission name a command needs: "set_zoom" -> "allow-set-zoom",
// "plugin:window|set_fullscreen" -> "window:allow-set-fullscreen".
std::string allow_permission(std::string_view command);
std::string deny_permission(std::string_view command);

bool label_matches(std::string_view pattern, std::string_view label);

// The permission checker: a call goes through only when some capability for
// the webview and the caller's address grants it and none denies it.
class Capabilities {
 public:
  std::expected<void, std::string> add(Capability capability);
  bool allows(std::string_view label, std::string_view page_url, std::string_view command) const;
  const std::vector<Capability>& all() const { return capabilities_; }

 private:
  std::vector<Capability> capabilities_;
};

}  // namespace velto::shell
