#include "shell/window/web_contexts.h"

#include <glib.h>

#include "shell/paths.h"
#include "shell/window/local_pages.h"
#include "shell/window/ui_process_gl.h"
#include "shell/signal.h"
#include "shell/bridge/web_extension_dir.h"

namespace velto::shell {

namespace {

void apply_proxy(WebKitWebContext* context, const std::string& proxy_url) {
  WebKitNetworkProxySettings* settings = webkit_network_proxy_settings_new(proxy_url.c_str(), nullptr);
  webkit_website_data_manager_set_network_proxy_settings(
      webkit_web_context_get_website_data_manager(context), WEBKIT_NETWORK_PROXY_MODE_CUSTOM,
      settings);
  webkit_network_proxy_settings_free(settings);
}

// Where the install put the extension, relative to the binary's folder; the
// build embeds it beside the documents.
std::string installed_extension_dir_from(GResource* resources) {
  if (resources == nullptr) return {};
  auto text = read_resource_text(resources, "/app/velto/install/web-extension-dir");
  return text ? *text : std::string();
}

GObjectPtr<WebKitWebContext> make_context(WebKitWebsiteDataManager* manager) {
  auto context = GObjectPtr<WebKitWebContext>::adopt(WEBKIT_WEB_CONTEXT(
      g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager, nullptr)));
  engine_initialised();
  // No dictionaries are loaded: a single site's forms rarely need them.
  webkit_web_context_set_spell_checking_enabled(context.get(), FALSE);
  return context;
}

}  // namespace

std::string WebContexts::installed_extension_dir() const {
  return installed_extension_dir_from(app_context_.resources);
}

WebContexts::WebContexts(const AppContext& context, std::string local_data_dir)
    : app_context_(context), local_data_dir_(std::move(local_data_dir)) {}

WebKitWebContext* WebContexts::persistent() {
  if (!persistent_) {
    g_autofree char* data = g_build_filename(local_data_dir_.c_str(), "webkit", "data", nullptr);
    // What the engine can fetch again belongs with the user's caches, where
    // cleaners and backups expect it, not with cookies and storage.
    g_autofree char* cache = g_build_filename(
        g_get_user_cache_dir(), app_context_.shell_config.identifier.c_str(), nullptr);
    // Cached pages are the user's as much as the cookies are.
    if (auto made = make_private_tree(cache); !made) {
      g_printerr("[Velto] Could not make the cache folder %s private: %s\n", cache,
                 made.error().c_str());
    }
    auto manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
        "base-data-directory", data, "base-cache-directory", cache, nullptr));
    persistent_ = make_context(manager.get());
    // Without an explicit store WebKitGTK keeps cookies in memory only, and
    // the user would be signed out after every restart.
    g_autofree char* cookies = g_build_filename(data, "cookies.sqlite", nullptr);
    webkit_cookie_manager_set_persistent_storage(
        webkit_web_context_get_cookie_manager(persistent_.get()), cookies,
        WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    prepare(persistent_.get());
  }
  return persistent_.get();
}

WebKitWebContext* WebContexts::ephemeral() {
  if (!ephemeral_) {
    auto manager =
        GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new_ephemeral());
    ephemeral_ = make_context(manager.get());
    prepare(ephemeral_.get());
  }
  return ephemeral_.get();
}

void WebContexts::prepare(WebKitWebContext* context) {
  register_local_pages(context, app_context_.resources);
  // Pages reach the app only through the extension; without it they simply
  // have no bridge, which is reported once.
  static const std::optional<std::string> extension_dir = [this] {
    auto dir = find_web_extension_dir(installed_extension_dir());
    if (!dir) g_printerr("[Velto] The web process extension was not found; pages get no bridge\n");
    return dir;
  }();
  if (extension_dir) {
    connect_signal<void(WebKitWebContext*)>(
        context, "initialize-web-extensions",
        [dir = *extension_dir, global = app_context_.shell_config.with_global_shell](
            WebKitWebContext* ctx) {
          webkit_web_context_set_web_extensions_directory(ctx, dir.c_str());
          webkit_web_context_set_web_extensions_initialization_user_data(
              ctx, g_variant_new_boolean(global));
        });
  }
  if (proxy_url_) apply_proxy(context, *proxy_url_);
  if (on_created_) on_created_(context);
}

void WebContexts::set_proxy(const std::string& proxy_url) {
  if (proxy_url_ == proxy_url) return;
  proxy_url_ = proxy_url;
  for (WebKitWebContext* context : {persistent_.get(), ephemeral_.get()}) {
    if (context != nullptr) apply_proxy(context, proxy_url);
  }
}

}  // namespace velto::shell
