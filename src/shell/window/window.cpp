/*
 * Carries out each operation on one native window and its webview, or hands it to the window's
 * TabGroup when the window is a tab, so showing, hiding, focusing and titling reach the group
 * instead of the shared GtkWindow. The displayed name comes from three titles kept here: the
 * window's own, the page's and a fallback. Fullscreen, maximized and always-on-top flags are
 * cached from note_window_state, which also settles the callbacks queued by when_fullscreen_is.
 * Once recover_when_offline has run, url and reload work on the address the offline page stands in
 * for. Data clearing and fullscreen waits report back through callbacks.
 */
#include "shell/window/window.h"

#include "shell/app.h"
#include "shell/window/offline_recovery.h"
#include "shell/window/tab_group.h"

#include <glib/gprintf.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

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
  // For a tab, visibility is whether the group shows this tab, not whether the shared native
  // window is visible.
  if (tab_group_) return tab_group_->is_shown(*this);
  return gtk_widget_get_visible(GTK_WIDGET(window_.get())) != FALSE;
}

void Window::show() {
  // Set before the tab branch so a tab also counts as shown.
  was_shown_ = true;
  if (tab_group_) {
    tab_group_->show(*this);
    return;
  }
  gtk_widget_show(GTK_WIDGET(window_.get()));
}

void Window::hide() {
  if (tab_group_) {
    tab_group_->hide(*this);
    return;
  }
  gtk_widget_hide(GTK_WIDGET(window_.get()));
}

void Window::set_focus() {
  if (tab_group_) {
    tab_group_->focus(*this);
    return;
  }
  gtk_window_present(window_.get());
}

void Window::unminimize() {
  gtk_window_deiconify(window_.get());
}

std::expected<bool, std::string> Window::is_minimized() const {
  // A window that was never shown has no GDK window and cannot be minimized.
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_.get()));
  // A window that was never realised reports false rather than an error.
  if (gdk == nullptr) return false;
  return (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

// This is the cached flag from note_window_state, so right after set_fullscreen(true) it still
// reads false until the window manager reports the change.
std::expected<bool, std::string> Window::is_fullscreen() const { return fullscreen_; }

void Window::set_fullscreen(bool fullscreen) {
  if (fullscreen) gtk_window_fullscreen(window_.get()); else gtk_window_unfullscreen(window_.get());
}

void Window::set_title(const std::string& title) {
  own_title_ = title;
  apply_title();
}

void Window::init_title(const std::string& title, std::string fallback_name, bool hidden_title) {
  own_title_ = title;
  fallback_name_ = std::move(fallback_name);
  hidden_title_ = hidden_title;
  apply_title();
}

void Window::note_page_title(const char* page_title) {
  // A null title is kept as empty; the name is recomputed only when no own title is set, since an
  // own title would win anyway.
  page_title_ = page_title ? page_title : "";
  if (own_title_.empty()) apply_title();
}

void Window::apply_title() {
  // Whitespace-only titles count as blank, so a page titled "  \n" falls through to the fallback
  // name.
  const bool blank_page_title =
      page_title_.find_first_not_of(" \t\n\r\f\v") == std::string::npos;
  // Precedence is own, then page, then fallback: own "" with page "Inbox" gives "Inbox", and own
  // "" with page " " gives the fallback.
  const std::string& name =
      !own_title_.empty() ? own_title_ : !blank_page_title ? page_title_ : fallback_name_;
  if (header_bar_ != nullptr) {
    // The bar shows the window's own title only; an empty custom title keeps
    // the bar's height while the window still has a name for the desktop.
    const bool show_none = hidden_title_ || own_title_.empty();
    GtkWidget* custom = gtk_header_bar_get_custom_title(header_bar_);
    // The empty label is added only when no custom title exists, so repeated calls keep the same
    // widget; removing it lets the bar show the window title again.
    if (show_none && custom == nullptr) {
      GtkWidget* empty = gtk_label_new("");
      gtk_widget_show(empty);
      gtk_header_bar_set_custom_title(header_bar_, empty);
    } else if (!show_none && custom != nullptr) {
      gtk_header_bar_set_custom_title(header_bar_, nullptr);
    }
  }
  // A tab shows its name; the group window shows the name of its front tab.
  if (tab_group_) {
    // A tab returns here without touching the native window's title, which the group decides.
    tab_group_->set_title(*this, name);
    return;
  }
  gtk_window_set_title(window_.get(), name.c_str());
}

std::expected<std::string, std::string> Window::url() const {
  // The dereference holds because showing_offline_page checked that the address is present.
  if (showing_offline_page()) return *offline_->unreachable_address();
  const char* uri = webkit_web_view_get_uri(webview_);
  if (uri == nullptr) return std::unexpected("the webview has no URL yet");
  return std::string(uri);
}

std::expected<void, std::string> Window::reload() {
  if (showing_offline_page()) {
    // This retries the unreachable site rather than reloading the page the webview currently
    // holds.
    offline_->retry_now();
    return {};
  }
  webkit_web_view_reload(webview_);
  return {};
}

bool Window::showing_offline_page() const {
  // offline_ stays null until recover_when_offline is called, so such windows never report the
  // offline page.
  return offline_ && offline_->unreachable_address().has_value();
}

void Window::recover_when_offline(std::string app_name, std::string icon_data_url) {
  // A second call replaces the earlier recovery object.
  offline_ = std::make_unique<OfflineRecovery>(webview_, std::move(app_name),
                                               std::move(icon_data_url));
}

void Window::load_url(const std::string& url) {
  webkit_web_view_load_uri(webview_, url.c_str());
}

std::expected<void, std::string> Window::step_history(bool back) {
  if (webview_ == nullptr) return std::unexpected("the window has no webview");
  if (back) webkit_web_view_go_back(webview_); else webkit_web_view_go_forward(webview_);
  return {};
}

std::expected<void, std::string> Window::evaluate_script(const std::string& script) {
  if (webview_ == nullptr) return std::unexpected("the window has no webview");
  webkit_web_view_evaluate_javascript(webview_, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
  return {};
}

void Window::set_back_forward_gestures(bool enabled) {
  WebKitSettings* settings = webkit_web_view_get_settings(webview_);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, enabled);
}

std::expected<void, std::string> Window::set_zoom(double factor) {
  if (webview_ == nullptr) return std::unexpected("the window has no webview");
  webkit_web_view_set_zoom_level(webview_, factor);
  return {};
}

void Window::set_theme(Theme theme) {
  // GTK 3 has one appearance per process; every window follows it.
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
               theme == Theme::Dark, nullptr);
}

void Window::set_always_on_top(bool on_top) {
  gtk_window_set_keep_above(window_.get(), on_top);
  always_on_top_ = on_top;
}

void Window::minimize() {
  gtk_window_iconify(window_.get());
}

void Window::set_maximized(bool maximized) {
  if (maximized) gtk_window_maximize(window_.get()); else gtk_window_unmaximize(window_.get());
}

void Window::run_editing_command(const char* command) {
  webkit_web_view_execute_editing_command(webview_, command);
}

void Window::clear_browsing_data(std::function<void(std::expected<void, std::string>)> done) {
  using Done = std::function<void(std::expected<void, std::string>)>;
  WebKitWebsiteDataManager* manager =
      webview_ ? webkit_web_view_get_website_data_manager(webview_) : nullptr;
  if (manager == nullptr) {
    done(std::unexpected("the window has no website data"));
    return;
  }
  // A timespan of 0 means all data, however old.
  webkit_website_data_manager_clear(
      manager, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        // Takes back the heap copy of done passed as user data, so it is freed on both the success
        // and the error path after exactly one call.
        std::unique_ptr<Done> callback(static_cast<Done*>(data));
        GError* error = nullptr;
        const bool cleared = webkit_website_data_manager_clear_finish(
                                 WEBKIT_WEBSITE_DATA_MANAGER(source), result, &error) != FALSE;
        if (cleared) {
          (*callback)({});
          return;
        }
        // The message is copied out before g_clear_error frees the error.
        std::string message = error ? error->message : "the data could not be removed";
        g_clear_error(&error);
        (*callback)(std::unexpected(message));
      },
      new Done(std::move(done)));
}

void Window::request_close() {
  if (!tab_group_) {
    gtk_window_close(window_.get());
    return;
  }
  // A tab closes alone: the same hooks decide, and the group window stays
  // for the other tabs.
  WindowEvent event{WindowEvent::Kind::CloseRequested};
  // The event goes by reference so a hook can set close_prevented, which the next line reads.
  app_.report_window_event(*this, event);
  if (event.close_prevented) return;
  app_.close_tab(*this);
}

int Window::tab_strip_height() const { return tab_group_ ? tab_group_->strip_height() : 0; }

void Window::join(std::shared_ptr<TabGroup> group, bool visible) {
  // The group is stored before add so anything add triggers already routes through the group.
  tab_group_ = std::move(group);
  tab_group_->add(*this, visible);
}


void Window::note_window_state(bool fullscreen, bool maximized,
                               std::optional<bool> always_on_top) {
  // Both flags are stored before the waiters run, so a callback reading fullscreen_state sees the
  // new value.
  fullscreen_ = fullscreen;
  maximized_ = maximized;
  // Only a change of the flag counts: a state report about something else
  // may come before the window manager has applied a new request.
  if (always_on_top) always_on_top_ = *always_on_top;
  // Taking the list out first lets a callback queue a new waiter without disturbing this loop;
  // waiters whose done is empty have already timed out and are dropped.
  auto waiters = std::move(fullscreen_waiters_);
  fullscreen_waiters_.clear();
  for (auto& waiter : waiters) {
    if (!waiter->done) continue;
    if (waiter->fullscreen == fullscreen_) {
      auto done = std::move(waiter->done);
      waiter->done = nullptr;
      done(true);
    } else {
      fullscreen_waiters_.push_back(waiter);
    }
  }
}

void Window::when_fullscreen_is(bool fullscreen, unsigned timeout_ms,
                                std::function<void(bool)> done) {
  // The window's list and the timer share the waiter; whichever acts first empties done, so the
  // other skips it and done runs once.
  auto waiter = std::make_shared<FullscreenWaiter>(FullscreenWaiter{fullscreen, std::move(done)});
  fullscreen_waiters_.push_back(waiter);
  // The timer holds the waiter, not the window: it may outlive the window.
  app_.spawn_after(timeout_ms, [waiter] {
    if (!waiter->done) return;
    auto expired = std::move(waiter->done);
    waiter->done = nullptr;
    expired(false);
  });
}

void Window::start_dragging() {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_.get()));
  GdkSeat* seat = gdk_display_get_default_seat(display);
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return;
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  // Button 1 and the pointer's root-window position start the move as a left-button drag from
  // where the pointer is now.
  gtk_window_begin_move_drag(window_.get(), 1, x, y, GDK_CURRENT_TIME);
}

void Window::set_title_bar_color(unsigned red, unsigned green, unsigned blue) {
  // Dark text on light colours and light text on dark ones (perceived
  // luminance, ITU-R BT.601 weights).
  const double luminance = (0.299 * red + 0.587 * green + 0.114 * blue) / 255.0;
  const char* text = luminance > 0.5 ? "#1b1b1b" : "#f5f5f5";
  char css[512];
  g_snprintf(css, sizeof css,
             "headerbar, .titlebar, window.background { background: rgb(%u,%u,%u); "
             "background-image: none; border-color: rgb(%u,%u,%u); box-shadow: none; } "
             "headerbar *, .titlebar * { color: %s; }",
             red, green, blue, red, green, blue, text);
  // One provider per window is made on first use and reloaded on later calls, so a new colour
  // replaces the old CSS.
  if (!title_bar_css_) title_bar_css_ = GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new());
  gtk_css_provider_load_from_data(title_bar_css_.get(), css, -1, nullptr);
  GtkWidget* target = header_bar_ ? GTK_WIDGET(header_bar_) : GTK_WIDGET(window_.get());
  GtkStyleContext* style = gtk_widget_get_style_context(target);
  gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(title_bar_css_.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  if (header_bar_ != nullptr) {
    // The title label inside the bar needs the text colour too.
    gtk_container_forall(GTK_CONTAINER(header_bar_), +[](GtkWidget* child, gpointer provider) {
      gtk_style_context_add_provider(gtk_widget_get_style_context(child),
                                     GTK_STYLE_PROVIDER(provider),
                                     GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }, title_bar_css_.get());
  }
}

}  // namespace velto::shell
