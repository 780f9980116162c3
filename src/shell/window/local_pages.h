#pragma once

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace velto::shell {

// The packaged pages are served from the app's embedded bundle under a URI
// scheme of their own; its origin is "velto://localhost".
inline constexpr std::string_view kLocalScheme = "velto";
inline constexpr std::string_view kLocalOrigin = "velto://localhost";

}  // namespace velto::shell

namespace velto::url {
class Url;
}

namespace velto::shell {

bool is_local_page(const url::Url& address);

void register_local_pages(WebKitWebContext* context, GResource* resources);

// An absolute URL stays as it is; anything else names a packaged page.
std::string resolve_app_location(std::string_view location);

}  // namespace velto::shell
