#pragma once

#include <webkit2/webkit2.h>

#include "shell/window/window_options.h"

namespace velto::shell {

class WebContexts;

// A new webview with the window's settings and page scripts, in the web
// context its options choose (a popup joins its opener's web process).  The
// view is floating: packing it into the window takes it over.
WebKitWebView* make_webview(const WindowOptions& options, WebContexts& contexts);

}  // namespace velto::shell
