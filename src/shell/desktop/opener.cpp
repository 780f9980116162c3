/*
 * Lets only http, https, mailto and tel addresses reach the desktop's default URI handler: the
 * address is parsed, its scheme compared with a fixed list, and the parsed address serialized
 * again before launch.
 */
#include "shell/desktop/opener.h"

#include <gio/gio.h>

#include <array>

#include "url/url.h"

namespace velto::shell {

namespace {

constexpr std::array<std::string_view, 4> kOpenableSchemes = {"http", "https", "mailto", "tel"};

}  // namespace

bool is_openable_address(std::string_view address) {
  auto parsed = url::parse(address);
  // An address that does not parse is refused before any scheme is compared.
  if (!parsed) return false;
  for (std::string_view scheme : kOpenableSchemes) {
    if (parsed->scheme() == scheme) return true;
  }
  return false;
}

std::expected<void, std::string> open_with_default_handler(std::string_view address) {
  if (!is_openable_address(address)) {
    return std::unexpected("Refusing to open '" + std::string(address) +
                           "': only http, https, mailto and tel addresses can be opened");
  }
  // The serialized form, so what the handler receives is exactly what was checked.
  const std::string href = url::parse(address)->href();
  g_autoptr(GError) error = nullptr;
  if (!g_app_info_launch_default_for_uri(href.c_str(), nullptr, &error)) {
    return std::unexpected("Failed to open '" + href + "': " +
                           (error ? error->message : "no handler"));
  }
  return {};
}

}  // namespace velto::shell
