#pragma once

// The GTK and WebKit objects the shell's public interface hands out, named
// without their toolkit headers: an app file that only passes a window or a
// web view along sees the toolkit only if it includes it itself.  These repeat
// the toolkits' own typedefs, which C++ allows for the same type.
typedef struct _GtkApplication GtkApplication;
typedef struct _GtkWindow GtkWindow;
typedef struct _GtkHeaderBar GtkHeaderBar;
typedef struct _GtkCssProvider GtkCssProvider;
typedef struct _WebKitWebView WebKitWebView;
