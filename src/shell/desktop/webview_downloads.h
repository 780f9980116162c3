#pragma once

#include <webkit2/webkit2.h>

namespace velto::shell {

class App;

// Hands every download a webview of this context starts to the download
// hooks of the window it belongs to.
void watch_webview_downloads(App& app, WebKitWebContext* context);

}  // namespace velto::shell
