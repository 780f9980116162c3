#include "shell/shell_config.h"

#include <gio/gio.h>
#include <nlohmann/json.hpp>

namespace velto::shell {

std::expected<ShellConfig, std::string> parse_shell_config(std::string_view text) {
  const auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    return std::unexpected("the shell configuration is not a JSON object");
  }
  ShellConfig config;
  auto product = doc.find("product_name");
  if (product != doc.end() && !product->is_null()) {
    if (!product->is_string()) return std::unexpected("`product_name` must be a string");
    config.product_name = product->get<std::string>();
  }
  auto version = doc.find("version");
  if (version != doc.end()) {
    if (!version->is_string()) return std::unexpected("`version` must be a string");
    config.version = version->get<std::string>();
  }
  auto identifier = doc.find("identifier");
  if (identifier == doc.end() || !identifier->is_string()) {
    return std::unexpected("`identifier` is missing or not a string");
  }
  config.identifier = identifier->get<std::string>();
  // The identifier names the application on the session bus and its data
  // folder, so it must be a valid application id (and never a path).
  if (!g_application_id_is_valid(config.identifier.c_str())) {
    return std::unexpected("`identifier` '" + config.identifier +
                           "' is not a valid application identifier");
  }
  auto app = doc.find("app");
  if (app != doc.end() && app->is_object()) {
    auto global = app->find("with_global_shell");
    if (global != app->end()) {
      if (!global->is_boolean()) return std::unexpected("`app.with_global_shell` must be a boolean");
      config.with_global_shell = global->get<bool>();
    }
  }
  return config;
}

}  // namespace velto::shell
