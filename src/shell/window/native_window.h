#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/window/window_options.h"

namespace velto::shell {

// The GTK side of a window: the top-level window and its title bar, which
// is null when the window has none.
struct NativeWindow {
  GtkWindow* window = nullptr;
  GtkHeaderBar* header_bar = nullptr;
};

// A new application window around the webview, with the title bar, title
// and window-manager hints its options ask for.  Not shown yet.
NativeWindow make_native_window(GtkApplication* application, const WindowOptions& options,
                                WebKitWebView* webview);

// Size, minimum size, place and state the window starts with; the
// remembered geometry of earlier runs is applied afterwards, over these.
void apply_starting_geometry(const NativeWindow& native, WebKitWebView* webview,
                             const WindowOptions& options);

// The size and place a page asked for when it opened this window; a zero
// width, height or position leaves that part to the window manager.
void apply_requested_geometry(const NativeWindow& native, const GdkRectangle& requested);

}  // namespace velto::shell
