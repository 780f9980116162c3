/*
 * Turns the shell's JSON settings text into a ShellConfig. The text goes through json::parse
 * first, and a syntax error is returned at once. Otherwise a json::Findings reader records each
 * problem: a false return from `fail` means stop now, and the first recorded problem becomes the
 * error. When a field is read, a wrong type is a problem, except that `app` is skipped if it is
 * not an object. Unknown top-level keys only produce warnings. With a diagnostics vector every
 * problem is recorded, and the last check still returns the first one.
 */
#include "shell/shell_config.h"

#include <gio/gio.h>

#include <array>

namespace velto::shell {

namespace {

// Keys the document may carry besides the ones read here: packaging data
// (`bundle`, `build`, `plugins`) and an editor's schema link.
constexpr std::array<std::string_view, 8> kTopLevelKeys = {
    "$schema", "product_name", "version", "identifier", "app", "bundle", "build", "plugins"};

}  // namespace

std::expected<ShellConfig, std::string> parse_shell_config(
    std::string_view text, std::vector<json::Diagnostic>* diagnostics) {
  auto tree = json::parse(text);
  if (!tree) {
    std::string message = "the shell configuration is not valid JSON: " + tree.error().description;
    if (diagnostics != nullptr) {
      // A syntax error has no node to point at, so the diagnostic gets a default position and an
      // empty path.
      diagnostics->push_back({json::Diagnostic::Severity::Error, {}, "", message});
    }
    return std::unexpected(message);
  }
  const json::Node& doc = **tree;
  json::Findings reader(diagnostics);
  if (doc.kind != json::Kind::Object) {
    reader.fail(doc.position, "", "the shell configuration is not a JSON object " +
                                      json::where(doc.position));
    // Nothing else can be read from a non-object, so this returns even when diagnostics are being
    // collected.
    return std::unexpected(*reader.first());
  }
  for (const json::Member& m : doc.members) {
    bool known = false;
    // A linear scan over the eight allowed keys; a key matching any of them counts as known.
    for (std::string_view key : kTopLevelKeys) known = known || key == m.key;
    // Unknown keys are only warned about, so parsing goes on past them.
    if (!known) reader.warn(m.key_position, m.key, "unknown field `" + m.key + "` is ignored");
  }

  ShellConfig config;
  // A null `product_name` counts as absent and leaves the optional empty, while a null `version`
  // below is a type problem.
  if (const json::Node* product = json::member(doc, "product_name");
      product != nullptr && product->kind != json::Kind::Null) {
    if (product->kind != json::Kind::String) {
      if (!reader.fail(product->position, "product_name",
                       "`product_name` must be a string " + json::where(product->position))) {
        return std::unexpected(*reader.first());
      }
    } else {
      config.product_name = product->text;
    }
  }
  // When `version` is absent, the field stays an empty string.
  if (const json::Node* version = json::member(doc, "version"); version != nullptr) {
    if (version->kind != json::Kind::String) {
      if (!reader.fail(version->position, "version",
                       "`version` must be a string " + json::where(version->position))) {
        return std::unexpected(*reader.first());
      }
    } else {
      config.version = version->text;
    }
  }
  const json::Node* identifier = json::member(doc, "identifier");
  // `identifier` is the one required field; when it is missing, the problem is placed at the
  // document's own position.
  if (identifier == nullptr || identifier->kind != json::Kind::String) {
    const json::Position at = identifier ? identifier->position : doc.position;
    if (!reader.fail(at, "identifier",
                     "`identifier` is missing or not a string " + json::where(at))) {
      return std::unexpected(*reader.first());
    }
  } else {
    config.identifier = identifier->text;
    // The identifier names the application on the session bus and its data
    // folder, so it must be a valid application id (and never a path).
    if (!g_application_id_is_valid(config.identifier.c_str()) &&
        !reader.fail(identifier->position, "identifier",
                     "`identifier` '" + config.identifier +
                         "' is not a valid application identifier " +
                         json::where(identifier->position))) {
      return std::unexpected(*reader.first());
    }
  }
  // Only `with_global_shell` is read from `app`; when it is absent, the default `true` stays.
  if (const json::Node* app = json::member(doc, "app");
      app != nullptr && app->kind == json::Kind::Object) {
    if (const json::Node* global = json::member(*app, "with_global_shell"); global != nullptr) {
      if (global->kind != json::Kind::Bool) {
        if (!reader.fail(global->position, "app.with_global_shell",
                         "`app.with_global_shell` must be a boolean " +
                             json::where(global->position))) {
          return std::unexpected(*reader.first());
        }
      } else {
        config.with_global_shell = global->boolean;
      }
    }
  }
  // This is reached with problems only when diagnostics let parsing continue; the first one
  // recorded is still the result, so callers see the same error either way.
  if (reader.first()) return std::unexpected(*reader.first());
  return config;
}

}  // namespace velto::shell
