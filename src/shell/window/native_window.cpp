#include "shell/window/native_window.h"

#include "shell/window/overlay_title_bar.h"

namespace velto::shell {

namespace {

GtkHeaderBar* make_header_bar(const WindowOptions& options) {
  if (options.title_bar_style == TitleBarStyle::Overlay || !options.decorated) return nullptr;
  auto* bar = GTK_HEADER_BAR(gtk_header_bar_new());
  gtk_header_bar_set_show_close_button(bar, TRUE);
  gtk_widget_show_all(GTK_WIDGET(bar));
  return bar;
}

}  // namespace

NativeWindow make_native_window(GtkApplication* application, const WindowOptions& options,
                                WebKitWebView* webview) {
  NativeWindow native;
  native.window = GTK_WINDOW(gtk_application_window_new(application));
  native.header_bar = make_header_bar(options);
  if (native.header_bar != nullptr) {
    gtk_window_set_titlebar(native.window, GTK_WIDGET(native.header_bar));
    gtk_container_add(GTK_CONTAINER(native.window), GTK_WIDGET(webview));
  } else if (options.decorated) {
    // The overlay bar is no title bar: nothing paints it in the page's colour.
    add_page_under_overlay_title_bar(native.window, GTK_WIDGET(webview));
  } else {
    gtk_window_set_decorated(native.window, FALSE);
    gtk_container_add(GTK_CONTAINER(native.window), GTK_WIDGET(webview));
  }
  // After the title bar: setting it copies the bar's empty title to the window.
  gtk_window_set_title(native.window, options.title.c_str());
  gtk_widget_show(GTK_WIDGET(webview));
  gtk_window_set_resizable(native.window, options.resizable);
  gtk_window_set_keep_above(native.window, options.always_on_top);
  if (options.theme) {
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                 *options.theme == Theme::Dark, nullptr);
  }
  return native;
}

void apply_starting_geometry(const NativeWindow& native, WebKitWebView* webview,
                             const WindowOptions& options) {
  // GTK sizes a window by its content: the title bar and the client-side
  // frame come on top of this, so the page gets exactly the size asked for.
  const LogicalSize size = options.inner_size;
  gtk_window_set_default_size(native.window, static_cast<int>(size.width),
                              static_cast<int>(size.height));
  if (options.min_inner_size) {
    gtk_widget_set_size_request(GTK_WIDGET(webview), static_cast<int>(options.min_inner_size->width),
                                static_cast<int>(options.min_inner_size->height));
  }
  if (options.maximized) gtk_window_maximize(native.window);
  if (options.fullscreen) gtk_window_fullscreen(native.window);
}

void apply_requested_geometry(const NativeWindow& native, const GdkRectangle& requested) {
  if (requested.width > 0 && requested.height > 0) {
    // A resize measures the window without its title bar, so the page gets
    // exactly the size it asked for.
    gtk_window_resize(native.window, requested.width, requested.height);
  }
  if (requested.x != 0 || requested.y != 0) gtk_window_move(native.window, requested.x, requested.y);
}

}  // namespace velto::shell
