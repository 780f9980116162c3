#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "app/auth/challenge_rules.h"

namespace velto {

// Makes the webview answer the wrapped site's authentication challenges (the
// sign-in prompt for HTTP Basic, the site's own certificate) and then loads
// `address`.  Runs on the main thread, before the window's first real request.
// When it cannot be installed it says so on standard error and the webview
// stays on the page it shows.
void install_auth_handling(WebKitWebView* view, const AuthSettings& settings,
                           const std::string& address);

}  // namespace velto
