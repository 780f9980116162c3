/*
 * Checks config and capability documents by running the parsers that start-up uses with issue
 * collection switched on, then adding its own checks on the decoded values and the raw JSON tree.
 * For the app config the tree is parsed separately to give later warnings their positions. A value
 * inside a record written as an array, or a missing key, is placed at the enclosing record
 * instead. When the app config does not decode, only the url_type check, which needs nothing but
 * the text, still runs.
 */
#include "app/check/document_check.h"

#include <glib.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "app/config/config_parser.h"
#include "app/config/record_decoder.h"
#include "app/invoke/command_table.h"
#include "app/setup/remote_capability.h"
#include "shell/bridge/capabilities.h"
#include "shell/bridge/shell_commands.h"
#include "shell/shell_config.h"
#include "url/url.h"

namespace velto {

namespace {

using Severity = json::Diagnostic::Severity;

// The zoom steps the page scripts allow, in percent.
constexpr std::uint32_t kMinZoom = 30;
constexpr std::uint32_t kMaxZoom = 200;
// The largest window side X11 can describe.
constexpr double kMaxWindowSide = 32767;

// Keys of the app config that are known and deliberately not read.
constexpr std::string_view kIgnoredKeys[] = {"inject", "$schema"};

json::Position position_in(std::string_view description) {
  json::Position at;
  unsigned line = 0, column = 0;
  const auto found = description.find("at line ");
  if (found != std::string_view::npos &&
      std::sscanf(std::string(description.substr(found)).c_str(), "at line %u column %u", &line,
                  &column) == 2) {
    at.line = line;
    at.column = column;
  }
  return at;
}

// A syntax error stops everything, so it is the only diagnostic and names no field.
std::vector<json::Diagnostic> syntax_error(const json::SyntaxError& error) {
  return {{Severity::Error, position_in(error.description), "", error.description}};
}

void warn(std::vector<json::Diagnostic>& out, const json::Node* node, std::string_view field,
          std::string message) {
  out.push_back({Severity::Warning, node ? node->position : json::Position{},
                 std::string(field), std::move(message)});
}

const json::Node* window_node(const json::Node& root, std::size_t index) {
  const json::Node* windows = json::member(root, "windows");
  if (windows == nullptr || index >= windows->items.size()) return nullptr;
  return windows->items[index].get();
}

// Falls back to the record itself when it is not an object (a record written as an array) or lacks
// the key, so the diagnostic still points near the mistake.
const json::Node* field_node(const json::Node* record, std::string_view key) {
  if (record == nullptr || record->kind != json::Kind::Object) return record;
  const json::Node* value = json::member(*record, key);
  return value ? value : record;
}

void check_url_type(std::string_view url_type, const json::Node* node,
                    std::vector<json::Diagnostic>& out) {
  if (url_type != "web" && url_type != "local") {
    out.push_back({Severity::Error, field_node(node, "url_type")->position, "url_type",
                   fmt::format("url_type must be 'web' or 'local', got '{}'", url_type)});
  }
}

// When a window entry does not decode, its url_type is still checked from
// the text, so one build lists that mistake along with the others.
void check_undecoded_url_types(const json::Node& root, std::vector<json::Diagnostic>& out) {
  const json::Node* windows =
      root.kind == json::Kind::Object ? json::member(root, "windows") : nullptr;
  if (windows == nullptr || windows->kind != json::Kind::Array) return;
  for (const auto& entry : windows->items) {
    // Entries written as arrays, and url_types that are not strings, are skipped here.
    if (entry->kind != json::Kind::Object) continue;
    const json::Node* url_type = json::member(*entry, "url_type");
    if (url_type != nullptr && url_type->kind == json::Kind::String) {
      check_url_type(url_type->text, entry.get(), out);
    }
  }
}

void check_window(const WindowConfig& window, const json::Node* node,
                  std::vector<json::Diagnostic>& out) {
  check_url_type(window.url_type, node, out);
  if (!window.internal_url_regex.empty()) {
    GError* error = nullptr;
    // The pattern is compiled only to learn whether it compiles, and the regex is released
    // straight away.
    GRegex* regex = g_regex_new(window.internal_url_regex.c_str(), G_REGEX_DEFAULT,
                                G_REGEX_MATCH_DEFAULT, &error);
    if (regex == nullptr) {
      warn(out, field_node(node, "internal_url_regex"), "internal_url_regex",
           fmt::format("`internal_url_regex` does not compile ({}); no link counts as internal "
                       "through it",
                       error ? error->message : "invalid pattern"));
      g_clear_error(&error);
    } else {
      g_regex_unref(regex);
    }
  }
  if (window.zoom < kMinZoom || window.zoom > kMaxZoom) {
    warn(out, field_node(node, "zoom"), "zoom",
         fmt::format("`zoom` {} is out of range; pages zoom from {} to {} percent", window.zoom,
                     kMinZoom, kMaxZoom));
  }
  for (auto [name, value] : {std::pair<std::string_view, double>{"width", window.width},
                             {"height", window.height}}) {
    // The range test is negated so that a NaN would also warn; for example, a width of 0 or 40000
    // warns.
    if (!(value >= 1 && value <= kMaxWindowSide)) {
      warn(out, field_node(node, name), name,
           fmt::format("`{}` {} is out of range; a window side is 1 to {} pixels", name, value,
                       kMaxWindowSide));
    }
  }
  for (auto [name, value] : {std::pair<std::string_view, double>{"min_width", window.min_width},
                             {"min_height", window.min_height}}) {
    // Minimum sides are bounded only above, so 0 passes.
    if (value > kMaxWindowSide) {
      warn(out, field_node(node, name), name,
           fmt::format("`{}` {} is out of range; a window side is at most {} pixels", name, value,
                       kMaxWindowSide));
    }
  }
}

void check_proxy(const VeltoConfig& config, const json::Node& root,
                 std::vector<json::Diagnostic>& out) {
  if (config.proxy_url.empty()) return;
  // A value that does not parse as a URL is treated like one with an unlisted scheme.
  auto parsed = url::parse(config.proxy_url);
  static constexpr std::string_view kSchemes[] = {"http", "https", "socks", "socks4", "socks5"};
  const bool usable =
      parsed && std::ranges::find(kSchemes, parsed->scheme()) != std::end(kSchemes);
  if (!usable) {
    warn(out, json::member(root, "proxy_url"), "proxy_url",
         fmt::format("`proxy_url` '{}' is not a proxy address (http, https or socks URL); it is "
                     "ignored",
                     config.proxy_url));
  }
}

}  // namespace

std::vector<json::Diagnostic> check_app_config(std::string_view text) {
  auto tree = json::parse(text);
  if (!tree) return syntax_error(tree.error());
  std::vector<json::Diagnostic> out;
  // Holds the decode result; it is declared outside the block below so it outlives the collector.
  std::expected<VeltoConfig, ConfigParseError> config = std::unexpected(ConfigParseError{});
  {
    // Scoped to this block so that collection stops when the decode ends; the checks below append
    // to `out` directly, and the destructor restores any collector that was active before.
    config_decoding::CollectIssues collect(out);
    config = parse_velto_config(text);
  }
  // Drops warnings whose field is "inject" or "$schema", at any depth, since the decoder reports
  // those keys as unknown.
  std::erase_if(out, [](const json::Diagnostic& d) {
    return d.severity == Severity::Warning &&
           std::ranges::find(kIgnoredKeys, d.field) != std::end(kIgnoredKeys);
  });
  const json::Node& root = **tree;
  // With no decoded config, only the text-based url_type check can add anything; everything below
  // needs the values.
  if (!config) {
    check_undecoded_url_types(root, out);
    return out;
  }

  if (config->windows.empty()) {
    out.push_back({Severity::Error, field_node(&root, "windows")->position, "windows",
                   "velto.json must define at least one window configuration"});
  }
  for (std::size_t i = 0; i < config->windows.size(); ++i) {
    // The config decoded, so every array entry decoded, and window i is array item i.
    check_window(config->windows[i], window_node(root, i), out);
  }
  // An origin error is reported at the first window's url, or at the first window itself when that
  // key is absent.
  if (auto origins = configured_origin_patterns(*config); !origins) {
    out.push_back({Severity::Error, field_node(window_node(root, 0), "url")->position, "url",
                   origins.error()});
  }
  check_proxy(*config, root, out);
  return out;
}

std::vector<json::Diagnostic> check_shell_config(std::string_view text) {
  std::vector<json::Diagnostic> out;
  (void)shell::parse_shell_config(text, &out);
  return out;
}

std::vector<std::string> permissions_of(std::string_view capability_text) {
  auto capability = shell::parse_capability(capability_text);
  return capability ? capability->permissions : std::vector<std::string>{};
}

std::vector<json::Diagnostic> check_capability(std::string_view text,
                                               const std::vector<std::string>& also_known) {
  std::vector<json::Diagnostic> out;
  (void)shell::parse_capability(text, &out);
  // The document is parsed a second time to reach the permission strings with their positions.
  auto tree = json::parse(text);
  if (!tree || (*tree)->kind != json::Kind::Object) return out;
  const json::Node* permissions = json::member(**tree, "permissions");
  if (permissions == nullptr || permissions->kind != json::Kind::Array) return out;

  // The known names are the caller's list plus an allow and a deny permission for every command of
  // the app and of the shell.
  std::vector<std::string> known = also_known;
  auto add_command = [&known](std::string_view command) {
    known.push_back(shell::allow_permission(command));
    known.push_back(shell::deny_permission(command));
  };
  for (std::string_view command : app_command_names()) add_command(command);
  for (std::string_view command : shell::shell_command_names()) add_command(command);
  // These views point into `known`, so they are made only after it stops growing; a later
  // push_back could move the strings.
  std::vector<std::string_view> names(known.begin(), known.end());

  for (const auto& item : permissions->items) {
    if (item->kind != json::Kind::String) continue;
    if (std::ranges::find(known, item->text) != known.end()) continue;
    std::string message = fmt::format("unknown permission `{}` grants nothing", item->text);
    // A suggestion is added only when some known name is at most two edits away, as closest_name
    // decides.
    if (std::string near = config_decoding::closest_name(item->text, names); !near.empty()) {
      message += fmt::format("; did you mean `{}`?", near);
    }
    warn(out, item.get(), "permissions", std::move(message));
  }
  return out;
}

}  // namespace velto
