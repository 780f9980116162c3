/*
 * Turns the config's web window addresses into origin patterns and grafts them onto the shipped
 * capability. Those origins then get the same command grants, under a new identifier, as a
 * non-local capability.
 */
#include "app/setup/remote_capability.h"

#include <algorithm>

#include "url/url.h"
#include "url/url_pattern.h"

namespace velto {

namespace {

std::expected<std::string, std::string> origin_pattern(const std::string& address) {
  auto parsed = url::parse(address);
  if (!parsed) return std::unexpected(parsed.error().message);
  return url::origin_pattern(*parsed);
}

}  // namespace

std::expected<std::vector<std::string>, std::string> configured_origin_patterns(
    const VeltoConfig& config) {
  std::vector<std::string> patterns;
  for (const WindowConfig& window : config.windows) {
    if (window.url_type != "web") continue;
    auto pattern = origin_pattern(window.url);
    // The first address that fails to parse fails the whole list.
    if (!pattern) return std::unexpected(pattern.error());
    // A repeated origin keeps only its first place.
    if (std::ranges::find(patterns, *pattern) == patterns.end()) patterns.push_back(*pattern);
  }
  return patterns;
}

std::expected<std::optional<shell::Capability>, std::string> build_remote_capability(
    const VeltoConfig& config, std::string_view shipped_capability_text) {
  auto patterns = configured_origin_patterns(config);
  if (!patterns) return std::unexpected(patterns.error());
  // With no web entry, the shipped text is not even parsed.
  if (patterns->empty()) return std::nullopt;
  auto capability = shell::parse_capability(shipped_capability_text);
  if (!capability) return std::unexpected(capability.error());
  capability->identifier = "velto-configured-origins";
  capability->local = false;
  capability->remote_urls = std::move(*patterns);
  return capability;
}

}  // namespace velto
