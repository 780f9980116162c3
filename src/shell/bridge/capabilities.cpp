#include "shell/bridge/capabilities.h"

#include <nlohmann/json.hpp>

#include "shell/window/local_pages.h"
#include "url/url.h"
#include "url/url_pattern.h"

namespace velto::shell {

namespace {

std::expected<std::vector<std::string>, std::string> string_list(const nlohmann::json& doc,
                                                                 const char* key) {
  std::vector<std::string> out;
  auto it = doc.find(key);
  if (it == doc.end()) return out;
  if (!it->is_array()) return std::unexpected(std::string("`") + key + "` must be a list of strings");
  for (const auto& item : *it) {
    if (!item.is_string()) return std::unexpected(std::string("`") + key + "` must be a list of strings");
    out.push_back(item.get<std::string>());
  }
  return out;
}

std::string permission_for(std::string_view command, std::string_view verb) {
  std::string prefix;
  std::string_view name = command;
  if (command.starts_with("plugin:")) {
    const auto bar = command.find('|');
    const std::string_view service =
        command.substr(7, bar == std::string_view::npos ? std::string_view::npos : bar - 7);
    prefix = std::string(service) + ":";
    name = bar == std::string_view::npos ? std::string_view() : command.substr(bar + 1);
  }
  std::string result = prefix + std::string(verb) + "-";
  for (char c : name) result += c == '_' ? '-' : c;
  return result;
}

bool origin_rule_matches(const Capability& capability, std::string_view page_url) {
  auto parsed = url::parse(page_url);
  if (!parsed) return false;
  // The packaged pages' scheme is not a special one, so its URL origin is
  // opaque; the page is ours when scheme and host are.
  if (capability.local && is_local_page(*parsed)) return true;
  if (capability.remote_urls) {
    for (const std::string& pattern : *capability.remote_urls) {
      if (url::pattern_matches(pattern, *parsed)) return true;
    }
  }
  return false;
}

}  // namespace

std::expected<Capability, std::string> parse_capability(std::string_view json_text) {
  const auto doc = nlohmann::json::parse(json_text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return std::unexpected("the capability document is not valid JSON");
  if (!doc.is_object()) return std::unexpected("the capability document is not a JSON object");
  Capability capability;
  auto identifier = doc.find("identifier");
  if (identifier == doc.end() || !identifier->is_string() ||
      identifier->get<std::string>().empty()) {
    return std::unexpected("a capability needs a non-empty `identifier`");
  }
  capability.identifier = identifier->get<std::string>();
  if (auto d = doc.find("description"); d != doc.end() && d->is_string()) {
    capability.description = d->get<std::string>();
  }
  auto webviews = string_list(doc, "webviews");
  if (!webviews) return std::unexpected(webviews.error());
  capability.webviews = std::move(*webviews);
  auto permissions = string_list(doc, "permissions");
  if (!permissions) return std::unexpected(permissions.error());
  capability.permissions = std::move(*permissions);
  if (auto local = doc.find("local"); local != doc.end()) {
    if (!local->is_boolean()) return std::unexpected("`local` must be a boolean");
    capability.local = local->get<bool>();
  }
  if (auto remote = doc.find("remote"); remote != doc.end() && !remote->is_null()) {
    if (!remote->is_object()) return std::unexpected("`remote` must be an object");
    auto urls = string_list(*remote, "urls");
    if (!urls) return std::unexpected(urls.error());
    for (const std::string& pattern : *urls) {
      if (auto valid = url::validate_pattern(pattern); !valid) return std::unexpected(valid.error());
    }
    capability.remote_urls = std::move(*urls);
  }
  return capability;
}

std::string allow_permission(std::string_view command) { return permission_for(command, "allow"); }
std::string deny_permission(std::string_view command) { return permission_for(command, "deny"); }

bool label_matches(std::string_view pattern, std::string_view label) {
  // Glob with "*" only; iterative with one backtrack point, linear enough
  // for labels.
  std::size_t p = 0, l = 0, star = std::string_view::npos, mark = 0;
  while (l < label.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = l;
    } else if (p < pattern.size() && pattern[p] == label[l]) {
      ++p;
      ++l;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      l = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::expected<void, std::string> Capabilities::add(Capability capability) {
  for (const Capability& existing : capabilities_) {
    if (existing.identifier == capability.identifier) {
      return std::unexpected("a capability named '" + capability.identifier + "' already exists");
    }
  }
  capabilities_.push_back(std::move(capability));
  return {};
}

bool Capabilities::allows(std::string_view label, std::string_view page_url,
                          std::string_view command) const {
  const std::string allow = allow_permission(command);
  const std::string deny = deny_permission(command);
  bool allowed = false;
  for (const Capability& capability : capabilities_) {
    bool for_this_webview = false;
    for (const std::string& pattern : capability.webviews) {
      if (label_matches(pattern, label)) for_this_webview = true;
    }
    if (!for_this_webview || !origin_rule_matches(capability, page_url)) continue;
    for (const std::string& permission : capability.permissions) {
      if (permission == deny) return false;  // a denial always wins
      if (permission == allow) allowed = true;
    }
  }
  return allowed;
}

}  // namespace velto::shell
