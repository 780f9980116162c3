/*
 * Parses capability JSON documents into Capability records and decides, for each call, whether a
 * page may run a command. parse_capability walks the JSON tree member by member and reports each
 * problem to a json::Findings; whenever its fail returns false, parsing returns at once, otherwise
 * it goes on, and either way the error returned is the first problem recorded.
 * Capabilities::allows combines three checks for each capability: the webview label against its
 * glob patterns, the page URL against its local and remote rules, and the command's allow and deny
 * permission names, where one matching deny overrides every allow.
 */
#include "shell/bridge/capabilities.h"

#include <optional>

#include "shell/window/local_pages.h"
#include "url/url.h"
#include "url/url_pattern.h"

namespace velto::shell {

namespace {

// An absent key gives an empty list and a present but malformed one gives nullopt. stop is set
// when problems.fail returns false. Otherwise scanning goes on, so each bad item is reported, but
// the result is still nullopt.
std::optional<std::vector<std::string>> string_list(const json::Node& doc, const char* key,
                                                    json::Findings& problems, bool& stop) {
  std::vector<std::string> out;
  const json::Node* list = json::member(doc, key);
  if (list == nullptr) return out;
  const std::string complaint = std::string("`") + key + "` must be a list of strings ";
  if (list->kind != json::Kind::Array) {
    stop = !problems.fail(list->position, key, complaint + json::where(list->position));
    return std::nullopt;
  }
  bool good = true;
  for (const auto& item : list->items) {
    if (item->kind != json::Kind::String) {
      good = false;
      if (!problems.fail(item->position, key, complaint + json::where(item->position))) {
        stop = true;
        return std::nullopt;
      }
      continue;
    }
    out.push_back(item->text);
  }
  if (!good) return std::nullopt;
  return out;
}

// Example with verb "allow": for "plugin:window|set_fullscreen" the service is the text between
// the 7-character "plugin:" prefix and the '|', giving the prefix "window:". The name
// "set_fullscreen" becomes "set-fullscreen", so the result is "window:allow-set-fullscreen". A
// plugin command with no '|' keeps the whole rest as service and an empty name: "plugin:x" becomes
// "x:allow-".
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

// A page URL that does not parse never matches. With local set, a packaged page matches; otherwise
// the remote patterns are tried in order, and an unset remote_urls matches nothing more.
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

std::expected<Capability, std::string> parse_capability(
    std::string_view json_text, std::vector<json::Diagnostic>* diagnostics) {
  auto tree = json::parse(json_text);
  if (!tree) {
    std::string message = "the capability document is not valid JSON: " + tree.error().description;
    if (diagnostics != nullptr) {
      diagnostics->push_back({json::Diagnostic::Severity::Error, {}, "", message});
    }
    return std::unexpected(message);
  }
  const json::Node& doc = **tree;
  json::Findings problems(diagnostics);
  // The result of fail is not consulted here: with a root that is not an object nothing else can
  // be read, so the first recorded problem is returned at once.
  if (doc.kind != json::Kind::Object) {
    problems.fail(doc.position, "",
                 "the capability document is not a JSON object " + json::where(doc.position));
    return std::unexpected(*problems.first());
  }
  Capability capability;
  const json::Node* identifier = json::member(doc, "identifier");
  // A missing, non-string or empty identifier is reported at its own node when there is one, else
  // at the document root.
  if (identifier == nullptr || identifier->kind != json::Kind::String || identifier->text.empty()) {
    const json::Position at = identifier ? identifier->position : doc.position;
    if (!problems.fail(at, "identifier",
                      "a capability needs a non-empty `identifier` " + json::where(at))) {
      return std::unexpected(*problems.first());
    }
  } else {
    capability.identifier = identifier->text;
  }
  if (const json::Node* d = json::member(doc, "description"); d && d->kind == json::Kind::String) {
    capability.description = d->text;
  }
  // One stop flag serves all three string_list calls and is checked after each; nothing here
  // resets it.
  bool stop = false;
  auto webviews = string_list(doc, "webviews", problems, stop);
  if (stop) return std::unexpected(*problems.first());
  if (webviews) capability.webviews = std::move(*webviews);
  auto permissions = string_list(doc, "permissions", problems, stop);
  if (stop) return std::unexpected(*problems.first());
  if (permissions) capability.permissions = std::move(*permissions);
  if (const json::Node* local = json::member(doc, "local"); local != nullptr) {
    if (local->kind != json::Kind::Bool) {
      if (!problems.fail(local->position, "local",
                        "`local` must be a boolean " + json::where(local->position))) {
        return std::unexpected(*problems.first());
      }
    } else {
      capability.local = local->boolean;
    }
  }
  // An explicit null for "remote" counts as absent, leaving remote_urls unset.
  if (const json::Node* remote = json::member(doc, "remote");
      remote != nullptr && remote->kind != json::Kind::Null) {
    if (remote->kind != json::Kind::Object) {
      if (!problems.fail(remote->position, "remote",
                        "`remote` must be an object " + json::where(remote->position))) {
        return std::unexpected(*problems.first());
      }
    } else {
      auto urls = string_list(*remote, "urls", problems, stop);
      if (stop) return std::unexpected(*problems.first());
      if (urls) {
        const json::Node* list = json::member(*remote, "urls");
        for (std::size_t i = 0; i < urls->size(); ++i) {
          if (auto valid = url::validate_pattern((*urls)[i]); !valid) {
            // The index i lines up with list->items because string_list returns a list only when
            // every item was a string, so urls has exactly one entry per item.
            const json::Position at = list ? list->items[i]->position : remote->position;
            if (!problems.fail(at, "remote.urls", valid.error() + " " + json::where(at))) {
              return std::unexpected(*problems.first());
            }
          }
        }
        // Set even when some patterns failed validation; the check at the end still rejects the
        // capability in that case.
        capability.remote_urls = std::move(*urls);
      }
    }
  }
  // When fail let parsing go on, nothing returned early, so a document with recorded problems is
  // rejected here.
  if (problems.first()) return std::unexpected(*problems.first());
  return capability;
}

std::string allow_permission(std::string_view command) { return permission_for(command, "allow"); }
std::string deny_permission(std::string_view command) { return permission_for(command, "deny"); }

// On a mismatch after a '*', the star takes one more label character and matching resumes just
// past it. Example: "a*c" against "abbc": the star takes "b", the 'c' fails against the second
// 'b', the star takes "bb", and 'c' matches the last character. An empty label matches only an
// empty pattern or one of stars alone.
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

// Identifiers must be unique: a duplicate is refused and the list stays unchanged.
std::expected<void, std::string> Capabilities::add(Capability capability) {
  for (const Capability& existing : capabilities_) {
    if (existing.identifier == capability.identifier) {
      return std::unexpected("a capability named '" + capability.identifier + "' already exists");
    }
  }
  capabilities_.push_back(std::move(capability));
  return {};
}

// Both permission names are built once. A capability counts only when one of its webview patterns
// matches the label and its origin rule matches the page. A deny in any counting capability
// returns false at once, even after an earlier one allowed. With no capabilities nothing is
// allowed.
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
