// App::create_window: a webview, the native window around it, its starting
// geometry and its signals, in that order.

#include "shell/app.h"
#include "shell/desktop/window_state_service.h"
#include "shell/menu/app_menu.h"
#include "shell/window/local_pages.h"
#include "shell/window/native_window.h"
#include "shell/window/web_contexts.h"
#include "shell/window/webview_factory.h"
#include "shell/window/window_signals.h"

namespace velto::shell {

std::expected<Window*, std::string> App::create_window(WindowOptions options) {
  if (windows_.contains(options.label)) {
    return std::unexpected("a window labelled '" + options.label + "' already exists");
  }
  if (!web_contexts_) return std::unexpected("windows can only be created after build");

  WebKitWebView* webview = make_webview(options, *web_contexts_);
  const NativeWindow native = make_native_window(application_.get(), options, webview);
  apply_starting_geometry(native, webview, options);

  auto owned = std::make_unique<Window>(*this, options.label, native.window, webview,
                                        native.header_bar);
  Window* window = owned.get();
  windows_.emplace(options.label, std::move(owned));
  window->set_always_on_top(options.always_on_top);
  if (menu_) menu_->attach(*window);
  if (window_state_) window_state_->restore(*window);

  connect_window_signals(*this, *window, native, std::move(options.on_new_window),
                         std::move(options.on_navigation));
  if (options.on_title_changed) connect_title_signal(*window, std::move(options.on_title_changed));

  if (options.visible) {
    gtk_widget_show(GTK_WIDGET(native.window));
    if (options.focused) gtk_window_present(native.window);
  }
  // WebKit loads a popup's first page itself once the view is handed over.
  if (!options.popup) {
    const std::string start = resolve_app_location(options.url);
    webkit_web_view_load_uri(webview, start.c_str());
  }
  return window;
}

}  // namespace velto::shell
