#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>

#include "url/url.h"

namespace velto::shell {

// The Cookie header a webview's page would send to the URL, or none.  For a
// host name the store picks the cookies; for an IP-address host (which
// stores match poorly) the whole store is read and the cookies for that
// address, scheme, expiry and path are picked here.
void cookie_header_for_url(WebKitWebView* webview, const url::Url& target,
                           std::function<void(std::optional<std::string>)> done);

}  // namespace velto::shell
