#include "shell/window/window_signals.h"

#include <memory>
#include <optional>

#include "shell/app.h"
#include "shell/bridge/page_bridge.h"
#include "shell/desktop/window_state_service.h"
#include "shell/signal.h"
#include "shell/startup/startup_timeline.h"
#include "shell/window/user_paste.h"

namespace velto::shell {

namespace {

class WindowSignals {
 public:
  WindowSignals(App& app, Window& window, const NativeWindow& native, NewWindowHook on_new_window,
                NavigationHook on_navigation)
      : app_(app),
        window_(window),
        native_(native),
        on_new_window_(std::move(on_new_window)),
        on_navigation_(std::move(on_navigation)) {}

  // The window manager's close button, or a close asked for by the app.
  gboolean on_delete_event() {
    WindowEvent event{WindowEvent::Kind::CloseRequested};
    app_.report_window_event(window_, event);
    if (event.close_prevented) return TRUE;
    track_geometry();
    return FALSE;
  }

  gboolean on_window_state_event(const GdkEventWindowState* event) {
    const GdkWindowState state = event->new_window_state;
    std::optional<bool> above;
    if ((event->changed_mask & GDK_WINDOW_STATE_ABOVE) != 0) {
      above = (state & GDK_WINDOW_STATE_ABOVE) != 0;
    }
    window_.note_window_state((state & GDK_WINDOW_STATE_FULLSCREEN) != 0,
                              (state & GDK_WINDOW_STATE_MAXIMIZED) != 0, above);
    track_geometry();
    return FALSE;
  }

  gboolean on_configure_event() {
    track_geometry();
    return FALSE;
  }

  void on_destroy() {
    WindowEvent event{WindowEvent::Kind::Destroyed};
    app_.report_window_event(window_, event);
    app_.forget_window(window_.label());
  }

  void on_load_changed(WebKitWebView* view, WebKitLoadEvent load) {
    if (load == WEBKIT_LOAD_STARTED) mark_startup(milestone::kLoadStarted);
    if (load == WEBKIT_LOAD_FINISHED) mark_startup(milestone::kLoadFinished);
    if (load == WEBKIT_LOAD_COMMITTED) {
      mark_startup(milestone::kFirstPaint);
      // Seen before any script of the new document can call the bridge.
      const char* committed = webkit_web_view_get_uri(view);
      window_.note_committed_load(committed ? committed : "");
      return;
    }
    if (load != WEBKIT_LOAD_STARTED && load != WEBKIT_LOAD_FINISHED) return;
    const char* uri = webkit_web_view_get_uri(view);
    const auto kind = load == WEBKIT_LOAD_STARTED ? PageLoadEvent::Kind::Started
                                                  : PageLoadEvent::Kind::Finished;
    app_.report_page_load(window_, PageLoadEvent{kind, uri ? uri : ""});
  }

  gboolean on_decide_policy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
    if (!on_navigation_ || type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (on_navigation_(window_, uri ? uri : "")) return FALSE;  // default handling goes ahead
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  // The page opens a window: the hook builds it and WebKit takes its view
  // as the popup, so the page's window handle reaches it.
  GtkWidget* on_create(WebKitWebView* view, WebKitNavigationAction* action) {
    if (!on_new_window_) return nullptr;
    NewWindowRequest request;
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    request.url = (uri && *uri) ? uri : "about:blank";
    request.features.related_view = view;
    Window* popup = on_new_window_(window_, request);
    return popup ? GTK_WIDGET(popup->webview()) : nullptr;
  }

  // Emitted on a popup's own view once WebKit has filled in what the page
  // asked for (window.open's width, height, left and top).
  void on_ready_to_show(WebKitWebView* view) {
    GdkRectangle requested{};
    webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(view), &requested);
    apply_requested_geometry(native_, requested);
  }

  gboolean on_user_message(WebKitUserMessage* message) {
    return handle_bridge_message(app_, window_, message);
  }

  // window.close() from the page asks as the window's close button does,
  // so the close rules (hiding, saving the last page) hold for it too.
  void on_close() { window_.request_close(); }

 private:
  void track_geometry() {
    if (WindowStateService* state = app_.window_state()) state->track(window_);
  }

  App& app_;
  Window& window_;
  NativeWindow native_;
  NewWindowHook on_new_window_;
  NavigationHook on_navigation_;
};

}  // namespace

void connect_window_signals(App& app, Window& window, const NativeWindow& native,
                            NewWindowHook on_new_window, NavigationHook on_navigation) {
  auto self = std::make_shared<WindowSignals>(app, window, native, std::move(on_new_window),
                                              std::move(on_navigation));
  GtkWindow* gtk = native.window;
  WebKitWebView* webview = window.webview();

  if (!native.tabbed) {
    connect_signal<gboolean(GtkWidget*, GdkEvent*)>(
        gtk, "delete-event", [self](GtkWidget*, GdkEvent*) { return self->on_delete_event(); });
    connect_signal<void(GtkWidget*)>(gtk, "destroy", [self](GtkWidget*) { self->on_destroy(); });
  }
  connect_signal<gboolean(GtkWidget*, GdkEventWindowState*)>(
      gtk, "window-state-event",
      [self](GtkWidget*, GdkEventWindowState* event) { return self->on_window_state_event(event); });
  connect_signal<gboolean(GtkWidget*, GdkEvent*)>(
      gtk, "configure-event", [self](GtkWidget*, GdkEvent*) { return self->on_configure_event(); });

  connect_signal<void(WebKitWebView*, WebKitLoadEvent)>(
      webview, "load-changed",
      [self](WebKitWebView* view, WebKitLoadEvent load) { self->on_load_changed(view, load); });
  connect_signal<gboolean(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType)>(
      webview, "decide-policy",
      [self](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
        return self->on_decide_policy(decision, type);
      });
  connect_signal<GtkWidget*(WebKitWebView*, WebKitNavigationAction*)>(
      webview, "create", [self](WebKitWebView* view, WebKitNavigationAction* action) {
        return self->on_create(view, action);
      });
  connect_signal<void(WebKitWebView*)>(
      webview, "ready-to-show", [self](WebKitWebView* view) { self->on_ready_to_show(view); });
  guard_clipboard_reads(webview);
  connect_signal<gboolean(WebKitWebView*, WebKitUserMessage*)>(
      webview, "user-message-received",
      [self](WebKitWebView*, WebKitUserMessage* message) { return self->on_user_message(message); });
  connect_signal<void(WebKitWebView*)>(webview, "close", [self](WebKitWebView*) { self->on_close(); });
}

void connect_title_signal(Window& window, TitleHook on_title_changed) {
  connect_signal<void(WebKitWebView*, GParamSpec*)>(
      window.webview(), "notify::title",
      [hook = std::move(on_title_changed), &window](WebKitWebView* view, GParamSpec*) {
        const char* title = webkit_web_view_get_title(view);
        hook(window, title ? title : "");
      });
}

}  // namespace velto::shell
