// App::create_window: a webview, the native window around it, its starting
// geometry and its signals, in that order.

#include "shell/app.h"
#include "shell/desktop/window_state_service.h"
#include "shell/signal.h"
#include "shell/window/offline_page.h"
#include "shell/window/local_pages.h"
#include "shell/window/native_window.h"
#include "shell/window/web_contexts.h"
#include "shell/window/webview_factory.h"
#include "shell/window/window_signals.h"

namespace velto::shell {

namespace {

// The app's icon for the offline page, which has no other way to reach it.
std::string icon_data_url(GResource* resources) {
  if (resources == nullptr) return {};
  g_autoptr(GBytes) png = g_resource_lookup_data(resources, "/app/velto/window-icons/64.png",
                                                 G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  if (png == nullptr) return {};
  gsize size = 0;
  const auto* data = static_cast<const guchar*>(g_bytes_get_data(png, &size));
  g_autofree char* base64 = g_base64_encode(data, size);
  return std::string("data:image/png;base64,") + base64;
}

}  // namespace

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
  // The window's name for task switchers: its own title, else the page's,
  // else the product name.
  owned->init_title(options.title,
                    context_.shell_config.product_name.value_or(context_.shell_config.identifier),
                    options.hidden_title);
  Window* window = owned.get();
  windows_.emplace(options.label, std::move(owned));
  connect_signal<void(WebKitWebView*, GParamSpec*)>(
      webview, "notify::title", [window](WebKitWebView* view, GParamSpec*) {
        window->note_page_title(webkit_web_view_get_title(view));
      });
  if (window_state_) window_state_->restore(*window);

  connect_window_signals(*this, *window, native, std::move(options.on_new_window),
                         std::move(options.on_navigation));
  if (options.offline_page) {
    window->recover_when_offline(
        context_.shell_config.product_name.value_or(context_.shell_config.identifier),
        icon_data_url(context_.resources));
  }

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
