// App::create_window: a webview, the native window around it, its starting
// geometry and its signals, in that order.

#include "shell/app.h"
#include "shell/desktop/window_state_service.h"
#include "shell/menu/app_menu.h"
#include "shell/signal.h"
#include "shell/window/offline_page.h"
#include "shell/window/local_pages.h"
#include "shell/window/native_window.h"
#include "shell/window/tab_group.h"
#include "shell/window/web_contexts.h"
#include "shell/window/webview_factory.h"
#include "shell/window/window_signals.h"
#include "url/url.h"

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

  if (!options.popup) prefetch_host(options.url, options.incognito);
  if (options.share_web_process && !options.popup) {
    options.share_process_with = view_to_share(options.incognito);
  }
  WebKitWebView* webview = make_webview(options, *web_contexts_);
  // A window that prefers tabs joins the group of its identifier, if the
  // group is open; anything else gets a native window of its own, which
  // founds a group when the window has an identifier.
  std::shared_ptr<TabGroup> group;
  if (options.tabbing_identifier && options.prefers_tab) {
    auto it = tab_groups_.find(*options.tabbing_identifier);
    if (it != tab_groups_.end()) group = it->second;
  }
  const bool joins = group != nullptr;
  NativeWindow native;
  if (joins) {
    native = NativeWindow{group->window(), group->header_bar(), true};
    if (options.min_inner_size) {
      gtk_widget_set_size_request(GTK_WIDGET(webview),
                                  static_cast<int>(options.min_inner_size->width),
                                  static_cast<int>(options.min_inner_size->height));
    }
  } else {
    native = make_native_window(application_.get(), options, webview);
    apply_starting_geometry(native, webview, options);
    if (options.tabbing_identifier) {
      native.tabbed = true;
      group = std::make_shared<TabGroup>(*options.tabbing_identifier, native.window,
                                         native.header_bar, [this] { report_new_tab_request(); });
      tab_groups_[*options.tabbing_identifier] = group;
    }
  }

  auto owned = std::make_unique<Window>(*this, options.label, native.window, webview,
                                        native.header_bar);
  Window* window = owned.get();
  window->set_download_hooks(std::move(options.on_download));
  windows_.emplace(options.label, std::move(owned));
  if (group) window->join(group, false);
  // The window's name for task switchers and its tab: its own title, else
  // the page's, else the product name.
  window->init_title(options.title,
                     context_.shell_config.product_name.value_or(context_.shell_config.identifier),
                     options.hidden_title);
  connect_signal<void(WebKitWebView*, GParamSpec*)>(
      webview, "notify::title", [window](WebKitWebView* view, GParamSpec*) {
        window->note_page_title(webkit_web_view_get_title(view));
      });
  if (!joins) {
    // The group's window is set up once, by the window that opened it.
    window->set_always_on_top(options.always_on_top);
    if (menu_) menu_->attach(*window);
    if (window_state_) window_state_->restore(*window);
  }

  connect_window_signals(*this, *window, native, std::move(options.on_new_window),
                         std::move(options.on_navigation));
  if (options.on_title_changed) connect_title_signal(*window, std::move(options.on_title_changed));
  if (options.offline_page) {
    window->recover_when_offline(
        context_.shell_config.product_name.value_or(context_.shell_config.identifier),
        icon_data_url(context_.resources));
  }

  if (options.visible) {
    window->show();
    if (options.focused) window->set_focus();
  }
  // WebKit loads a popup's first page itself once the view is handed over.
  if (!options.popup) {
    const std::string start = resolve_app_location(options.url);
    webkit_web_view_load_uri(webview, start.c_str());
  }
  return window;
}

void App::prefetch_host(const std::string& location, bool incognito) {
  // The network process looks the site's name up while the web process is
  // still starting; an address needs no lookup.
  auto parsed = url::parse(location);
  if (!parsed || (parsed->scheme() != "http" && parsed->scheme() != "https")) return;
  const auto host = parsed->host();
  if (!host || host->empty() || host->front() == '[' ||
      host->find_first_not_of("0123456789.") == std::string_view::npos) {
    return;
  }
  const std::string name(*host);
  webkit_web_context_prefetch_dns(web_contexts_->for_window(incognito), name.c_str());
}

WebKitWebView* App::view_to_share(bool incognito) {
  WebKitWebContext* context = web_contexts_->for_window(incognito);
  for (const auto& [label, window] : windows_) {
    if (webkit_web_view_get_context(window->webview()) == context) return window->webview();
  }
  return nullptr;
}

}  // namespace velto::shell
