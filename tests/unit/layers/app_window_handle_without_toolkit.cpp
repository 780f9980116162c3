// Compiled as if it were an app file that only needs the App and its windows:
// those headers must not pull in GTK or WebKit.  The toolkits are on this
// file's include path (the app layer links the shell), so their absence below
// comes from the headers, not from a path that cannot reach them.
#include "shell/app.h"
#include "shell/window/window.h"

#if !__has_include(<gtk/gtk.h>) || !__has_include(<webkit2/webkit2.h>)
#error "GTK and WebKit must be on the app layer's include path for this check to mean anything"
#endif

#ifdef GTK_MAJOR_VERSION
#error "shell/app.h or shell/window/window.h includes GTK"
#endif
#ifdef WEBKIT_MAJOR_VERSION
#error "shell/app.h or shell/window/window.h includes WebKit"
#endif

// The handles are usable as they are passed around.
[[maybe_unused]] static GtkWindow* native_window_of(const velto::shell::Window& window) {
  return window.gtk_window();
}
[[maybe_unused]] static WebKitWebView* web_view_of(const velto::shell::Window& window) {
  return window.webview();
}
