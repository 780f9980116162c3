// App::create_window: turns WindowOptions into a GTK window holding a webview.

#include <algorithm>
#include <array>
#include <string_view>

#include "shell/app.h"
#include "shell/window/local_pages.h"
#include "shell/bridge/page_bridge.h"
#include "shell/signal.h"
#include "shell/window/user_paste.h"
#include "shell/window/web_contexts.h"
#include "shell/desktop/window_state_service.h"

namespace velto::shell {

namespace {

// Engine features that WebAssembly-heavy sites ask for.
constexpr std::array<std::string_view, 2> kWasmFeatures = {"WebGPU", "SharedArrayBuffer"};

WebKitSettings* make_settings(const WindowOptions& options) {
  WebKitSettings* settings = webkit_settings_new();
  if (options.user_agent) webkit_settings_set_user_agent(settings, options.user_agent->c_str());
  // As in the system webview of other desktops: a page may open a window from
  // script (sign-in popups often do so after an await, without a gesture).
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  // No page reads the clipboard at will: script reads go through only for a
  // paste the user asked for (see user_paste.h).  Writing (copy, cut) from a
  // user's key or click needs no setting.
  webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, TRUE);
  if (options.enable_wasm_features) {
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
  return settings;
}

WebKitUserContentManager* make_content_manager(const WindowOptions& options) {
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  for (const InitScript& script : options.init_scripts) {
    WebKitUserScript* user_script = webkit_user_script_new(
        script.source.c_str(),
        script.all_frames ? WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES
                          : WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, user_script);
    webkit_user_script_unref(user_script);
  }
  return manager;
}

GtkHeaderBar* make_header_bar(const WindowOptions& options) {
  if (options.title_bar_style == TitleBarStyle::Overlay || !options.decorated) return nullptr;
  auto* bar = GTK_HEADER_BAR(gtk_header_bar_new());
  gtk_header_bar_set_show_close_button(bar, TRUE);
  gtk_widget_show_all(GTK_WIDGET(bar));
  return bar;
}

}  // namespace

std::expected<Window*, std::string> App::create_window(WindowOptions options) {
  if (windows_.contains(options.label)) {
    return std::unexpected("a window labelled '" + options.label + "' already exists");
  }
  if (!web_contexts_) return std::unexpected("windows can only be created after build");

  if (options.proxy_url) web_contexts_->set_proxy(*options.proxy_url);
  auto settings = GObjectPtr<WebKitSettings>::adopt(make_settings(options));
  auto content = GObjectPtr<WebKitUserContentManager>::adopt(make_content_manager(options));
  WebKitWebView* webview = nullptr;
  if (options.popup && options.popup->related_view) {
    // A related view shares the opener's web process, so the opener's
    // window.open handle keeps working; its own content manager keeps the
    // opener's scripts from leaking in.
    webview = WEBKIT_WEB_VIEW(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "related-view", options.popup->related_view, "settings",
        settings.get(), "user-content-manager", content.get(), nullptr));
  } else {
    WebKitWebContext* context =
        options.incognito ? web_contexts_->ephemeral() : web_contexts_->persistent();
    webview = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                           "settings", settings.get(), "user-content-manager",
                                           content.get(), nullptr));
  }

  GtkWindow* gtk = GTK_WINDOW(gtk_application_window_new(application_.get()));
  GtkHeaderBar* header_bar = make_header_bar(options);
  if (header_bar != nullptr) {
    gtk_window_set_titlebar(gtk, GTK_WIDGET(header_bar));
  } else {
    gtk_window_set_decorated(gtk, FALSE);
  }
  gtk_container_add(GTK_CONTAINER(gtk), GTK_WIDGET(webview));
  gtk_widget_show(GTK_WIDGET(webview));
  gtk_window_set_resizable(gtk, options.resizable);
  gtk_window_set_keep_above(gtk, options.always_on_top);

  // The configured size is the page's size; the header bar comes on top.
  int header_height = 0;
  if (header_bar != nullptr) {
    gtk_widget_get_preferred_height(GTK_WIDGET(header_bar), nullptr, &header_height);
  }
  LogicalSize size = options.inner_size;
  if (options.popup && options.popup->size) size = *options.popup->size;
  gtk_window_set_default_size(gtk, static_cast<int>(size.width),
                              static_cast<int>(size.height) + header_height);
  if (options.min_inner_size) {
    gtk_widget_set_size_request(GTK_WIDGET(webview), static_cast<int>(options.min_inner_size->width),
                                static_cast<int>(options.min_inner_size->height));
  }
  if (options.popup && options.popup->position) {
    gtk_window_move(gtk, static_cast<int>(options.popup->position->x),
                    static_cast<int>(options.popup->position->y));
  }
  if (options.theme) {
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                 *options.theme == Theme::Dark, nullptr);
  }

  auto owned = std::make_unique<Window>(*this, options.label, gtk, webview, header_bar);
  // After the title bar: setting it copies the bar's empty title to the window.
  owned->init_title(options.title,
                    context_.shell_config.product_name.value_or(context_.shell_config.identifier),
                    options.hidden_title);
  Window* window = owned.get();
  windows_.emplace(options.label, std::move(owned));
  connect_signal<void(WebKitWebView*, GParamSpec*)>(
      webview, "notify::title", [window](WebKitWebView* view, GParamSpec*) {
        window->note_page_title(webkit_web_view_get_title(view));
      });

  if (options.maximized) gtk_window_maximize(gtk);
  if (options.fullscreen) gtk_window_fullscreen(gtk);
  if (window_state_) window_state_->restore(*window);

  connect_signal<gboolean(GtkWidget*, GdkEvent*)>(
      gtk, "delete-event", [this, window](GtkWidget*, GdkEvent*) -> gboolean {
        WindowEvent event{WindowEvent::Kind::CloseRequested};
        report_window_event(*window, event);
        if (event.close_prevented) return TRUE;
        if (window_state_) window_state_->track(*window);
        return FALSE;
      });
  connect_signal<gboolean(GtkWidget*, GdkEventWindowState*)>(
      gtk, "window-state-event", [this, window](GtkWidget*, GdkEventWindowState* event) {
        window->note_window_state(event->new_window_state);
        if (window_state_) window_state_->track(*window);
        return FALSE;
      });
  connect_signal<gboolean(GtkWidget*, GdkEvent*)>(
      gtk, "configure-event", [this, window](GtkWidget*, GdkEvent*) {
        if (window_state_) window_state_->track(*window);
        return FALSE;
      });
  connect_signal<void(GtkWidget*)>(gtk, "destroy", [this, window](GtkWidget*) {
    WindowEvent event{WindowEvent::Kind::Destroyed};
    report_window_event(*window, event);
    forget_window(window->label());
  });
  connect_signal<void(WebKitWebView*, WebKitLoadEvent)>(
      webview, "load-changed", [this, window](WebKitWebView* view, WebKitLoadEvent load) {
        if (load == WEBKIT_LOAD_COMMITTED) {
          // Seen before any script of the new document can call the bridge.
          const char* committed = webkit_web_view_get_uri(view);
          window->note_committed_load(committed ? committed : "");
          return;
        }
        if (load != WEBKIT_LOAD_STARTED && load != WEBKIT_LOAD_FINISHED) return;
        const char* uri = webkit_web_view_get_uri(view);
        report_page_load(*window, PageLoadEvent{load == WEBKIT_LOAD_STARTED
                                                    ? PageLoadEvent::Kind::Started
                                                    : PageLoadEvent::Kind::Finished,
                                                uri ? uri : ""});
      });
  connect_signal<gboolean(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType)>(
      webview, "decide-policy",
      [hook = options.on_navigation, window](WebKitWebView*, WebKitPolicyDecision* decision,
                                             WebKitPolicyDecisionType type) -> gboolean {
        if (!hook || type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
        auto* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (hook(*window, uri ? uri : "")) return FALSE;  // default handling goes ahead
        webkit_policy_decision_ignore(decision);
        return TRUE;
      });
  connect_signal<GtkWidget*(WebKitWebView*, WebKitNavigationAction*)>(
      webview, "create",
      [hook = options.on_new_window, window](WebKitWebView* view,
                                             WebKitNavigationAction* action) -> GtkWidget* {
        if (!hook) return nullptr;
        NewWindowRequest request;
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        request.url = (uri && *uri) ? uri : "about:blank";
        request.features.related_view = view;
        Window* popup = hook(*window, request);
        return popup ? GTK_WIDGET(popup->webview()) : nullptr;
      });
  guard_clipboard_reads(webview);
  connect_signal<gboolean(WebKitWebView*, WebKitUserMessage*)>(
      webview, "user-message-received",
      [this, window](WebKitWebView*, WebKitUserMessage* message) -> gboolean {
        return handle_bridge_message(*this, *window, message);
      });
  connect_signal<void(WebKitWebView*)>(webview, "close", [window](WebKitWebView*) {
    // window.close() from the page asks as the window's close button does,
    // so the close rules (hiding, saving the last page) hold for it too.
    window->request_close();
  });

  if (options.visible) {
    gtk_widget_show(GTK_WIDGET(gtk));
    if (options.focused) gtk_window_present(gtk);
  }
  // WebKit loads a popup's first page itself once the view is handed over.
  if (!options.popup) {
    const std::string start = resolve_app_location(options.url);
    webkit_web_view_load_uri(webview, start.c_str());
  }
  return window;
}

}  // namespace velto::shell
