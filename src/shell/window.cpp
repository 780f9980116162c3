/*
 * Wraps one GTK top-level window and its WebKit view for an App, giving each operation a
 * std::expected result. Most methods forward straight to GTK or WebKit and always succeed. The
 * page methods fail only when there is no URL yet or, for history steps and scripts, no webview.
 * The fullscreen and maximized flags are cached, and they change only when note_window_state is
 * fed the window's state bits.
 */
#include "shell/window.h"

#include "shell/app.h"

namespace velto::shell {

Window::Window(App& app, std::string label, GtkWindow* window, WebKitWebView* webview,
               GtkHeaderBar* header_bar)
    : app_(app),
      label_(std::move(label)),
      window_(GObjectPtr<GtkWindow>::ref(window)),
      webview_(webview),
      header_bar_(header_bar) {}

Window::~Window() = default;

std::expected<bool, std::string> Window::is_visible() const {
  // The comparison turns GTK's gboolean into a plain bool.
  return gtk_widget_get_visible(GTK_WIDGET(window_.get())) != FALSE;
}

std::expected<void, std::string> Window::show() {
  gtk_widget_show(GTK_WIDGET(window_.get()));
  return {};
}

std::expected<void, std::string> Window::hide() {
  gtk_widget_hide(GTK_WIDGET(window_.get()));
  return {};
}

std::expected<void, std::string> Window::set_focus() {
  // Presenting raises the window and asks for keyboard focus.
  gtk_window_present(window_.get());
  return {};
}

std::expected<void, std::string> Window::unminimize() {
  gtk_window_deiconify(window_.get());
  return {};
}

// Reports the cached flag and does not query GTK; it stays false until note_window_state has seen
// a fullscreen state.
std::expected<bool, std::string> Window::is_fullscreen() const { return fullscreen_; }

std::expected<void, std::string> Window::set_fullscreen(bool fullscreen) {
  // The cached flag is not set here; it follows when the window's state change reaches
  // note_window_state, so is_fullscreen right after this call can still report the old state.
  if (fullscreen) gtk_window_fullscreen(window_.get()); else gtk_window_unfullscreen(window_.get());
  return {};
}

std::expected<void, std::string> Window::set_title(const std::string& title) {
  gtk_window_set_title(window_.get(), title.c_str());
  return {};
}

std::expected<std::string, std::string> Window::url() const {
  const char* uri = webkit_web_view_get_uri(webview_);
  // WebKit has no URI before the first load.
  if (uri == nullptr) return std::unexpected("the webview has no URL yet");
  return std::string(uri);
}

std::expected<void, std::string> Window::reload() {
  webkit_web_view_reload(webview_);
  return {};
}

std::expected<void, std::string> Window::load_url(const std::string& url) {
  // The load runs asynchronously; success means only that it was requested.
  webkit_web_view_load_uri(webview_, url.c_str());
  return {};
}

std::expected<void, std::string> Window::step_history(bool back) {
  if (webview_ == nullptr) return std::unexpected("the window has no webview");
  if (back) webkit_web_view_go_back(webview_); else webkit_web_view_go_forward(webview_);
  return {};
}

std::expected<void, std::string> Window::evaluate_script(const std::string& script) {
  if (webview_ == nullptr) return std::unexpected("the window has no webview");
  // No cancellable or callback is passed, so the script's result and any error are dropped.
  webkit_web_view_evaluate_javascript(webview_, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
  return {};
}

void Window::set_back_forward_gestures(bool enabled) {
  WebKitSettings* settings = webkit_web_view_get_settings(webview_);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, enabled);
}

// Closing goes through GTK's close request, which handlers may refuse; destroy below tears the
// widget down without asking.
void Window::request_close() { gtk_window_close(window_.get()); }

void Window::destroy() { gtk_widget_destroy(GTK_WIDGET(window_.get())); }

void Window::note_window_state(GdkWindowState state) {
  // Both flags are recomputed from the full state mask on every call.
  fullscreen_ = (state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  maximized_ = (state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
}

}  // namespace velto::shell
