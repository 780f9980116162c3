#include "shell/window/webview_factory.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "shell/gobject_ptr.h"
#include "shell/window/offline_page.h"
#include "shell/window/rendering_policy.h"
#include "shell/window/web_contexts.h"

namespace velto::shell {

namespace {

// Engine features that WebAssembly-heavy sites ask for.
constexpr std::array<std::string_view, 2> kWasmFeatures = {"WebGPU", "SharedArrayBuffer"};

void enable_wasm_features(WebKitSettings* settings) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    const std::string_view id = webkit_feature_get_identifier(feature);
    if (std::ranges::find(kWasmFeatures, id) != kWasmFeatures.end()) {
      webkit_settings_set_feature_enabled(settings, feature, TRUE);
    }
  }
  webkit_feature_list_unref(features);
}

GObjectPtr<WebKitSettings> make_settings(const WindowOptions& options) {
  auto settings = GObjectPtr<WebKitSettings>::adopt(webkit_settings_new());
  if (options.user_agent) webkit_settings_set_user_agent(settings.get(), options.user_agent->c_str());
  // As in the system webview of other desktops: a page may open a window from
  // script (sign-in popups often do so after an await, without a gesture).
  webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), TRUE);
  // No page reads the clipboard at will: script reads go through only for a
  // paste the user asked for (see user_paste.h).  Writing (copy, cut) from a
  // user's key or click needs no setting.
  webkit_settings_set_javascript_can_access_clipboard(settings.get(), FALSE);
  // Engine parts a single-site app does not use stay off: the inspector is
  // switched on when it is opened (see the toggle_devtools command), and no
  // page gets the camera, the microphone or peer connections.
  webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
  webkit_settings_set_enable_webrtc(settings.get(), FALSE);
  webkit_settings_set_enable_media_stream(settings.get(), FALSE);
  switch (chosen_acceleration()) {
    case Acceleration::Never:
      webkit_settings_set_hardware_acceleration_policy(settings.get(),
                                                       WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
      break;
    case Acceleration::Always:
      webkit_settings_set_hardware_acceleration_policy(settings.get(),
                                                       WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
      break;
    case Acceleration::Auto:
      break;
  }
  if (options.enable_wasm_features) enable_wasm_features(settings.get());
  return settings;
}

GObjectPtr<WebKitUserContentManager> make_content_manager(const WindowOptions& options) {
  // The offline page is the app's own: no page script runs in it.
  const std::string offline_pattern = std::string(kOfflinePageScheme) + "://*/*";
  const char* const blocked[] = {offline_pattern.c_str(), nullptr};
  auto manager = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  for (const InitScript& script : options.init_scripts) {
    WebKitUserScript* user_script = webkit_user_script_new(
        script.source.c_str(),
        script.all_frames ? WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES
                          : WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, blocked);
    webkit_user_content_manager_add_script(manager.get(), user_script);
    webkit_user_script_unref(user_script);
  }
  return manager;
}

}  // namespace

WebKitWebView* make_webview(const WindowOptions& options, WebContexts& contexts) {
  if (options.proxy_url) contexts.set_proxy(*options.proxy_url);
  auto settings = make_settings(options);
  auto content = make_content_manager(options);
  // A related view shares the other view's web process: a popup keeps its
  // opener's window.open handle working, and one more window of the site
  // costs a page, not a whole process.  Its own content manager keeps the
  // other view's scripts from leaking in.
  WebKitWebView* related = options.popup ? options.popup->related_view : options.share_process_with;
  if (related != nullptr) {
    return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related,
                                        "settings", settings.get(),
                                        "user-content-manager", content.get(), nullptr));
  }
  WebKitWebContext* context = contexts.for_window(options.incognito);
  return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
                                      settings.get(), "user-content-manager", content.get(),
                                      nullptr));
}

}  // namespace velto::shell
