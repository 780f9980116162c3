#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/gobject_ptr.h"
#include "shell/toolkit_types.h"
#include "shell/window/window_options.h"

namespace velto::shell {

class App;
class OfflineRecovery;
class TabGroup;

// One native window holding one webview, known by its label for the whole
// run.  Operations that can fail return errors as values and never throw;
// hooks decide whether an error matters.
class Window {
 public:
  Window(App& app, std::string label, GtkWindow* window, WebKitWebView* webview,
         GtkHeaderBar* header_bar);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  const std::string& label() const { return label_; }
  App& app() const { return app_; }
  GtkWindow* gtk_window() const { return window_.get(); }
  WebKitWebView* webview() const { return webview_; }
  GtkHeaderBar* header_bar() const { return header_bar_; }

  std::expected<bool, std::string> is_visible() const;
  void show();
  // Whether the window has been shown at least once (hiding it later does
  // not undo that).
  bool was_shown() const { return was_shown_; }
  void hide();
  void set_focus();
  void unminimize();
  std::expected<bool, std::string> is_minimized() const;
  std::expected<bool, std::string> is_fullscreen() const;
  void set_fullscreen(bool fullscreen);
  void set_title(const std::string& title);
  // The name task switchers and docks show (WM_NAME): the window's own
  // title, else the page's title, else `fallback_name` (the product name),
  // so it is never empty even when the title bar shows no text.
  void init_title(const std::string& title, std::string fallback_name, bool hidden_title);
  void note_page_title(const char* page_title);
  // The page's address; while the offline page is up, the address the
  // window is trying to reach (so it is what a restart comes back to).
  std::expected<std::string, std::string> url() const;
  // Loads the page again; on the offline page, tries the site again now.
  std::expected<void, std::string> reload();
  // Shows the offline page when the site cannot be reached (see
  // OfflineRecovery); `app_name` heads it.
  void recover_when_offline(std::string app_name, std::string icon_data_url);
  // Whether the window shows the offline page, which gets no bridge.
  bool showing_offline_page() const;
  void load_url(const std::string& url);
  std::expected<void, std::string> step_history(bool back);
  // Runs a script in the top-level document without waiting for its result.
  std::expected<void, std::string> evaluate_script(const std::string& script);
  void set_back_forward_gestures(bool enabled);
  std::expected<void, std::string> set_zoom(double factor);
  // Light or dark appearance; the page's prefers-color-scheme follows it.
  void set_theme(Theme theme);
  // Kept above other windows, as the window manager reports it (or as last
  // asked, until the window manager answers).
  bool is_always_on_top() const { return always_on_top_; }
  void set_always_on_top(bool on_top);
  void minimize();
  void set_maximized(bool maximized);
  // One of WebKit's editing commands (WEBKIT_EDITING_COMMAND_COPY, ...) on
  // the page's current selection or focused field.
  void run_editing_command(const char* command);
  // Removes everything the site stored: cookies, caches, local storage and
  // the rest; `done` is called once the data is gone or the removal failed.
  void clear_browsing_data(std::function<void(std::expected<void, std::string>)> done);
  // Asks the window to close, as the window manager's close button does.
  void request_close();
  // Makes the window a tab of the group, shown or not yet.
  void join(std::shared_ptr<TabGroup> group, bool visible);
  TabGroup* tab_group() const { return tab_group_.get(); }
  // The address of the webview's last committed load: the document the
  // page bridge expects calls from.
  const std::string& committed_uri() const { return committed_uri_; }
  void note_committed_load(std::string uri) { committed_uri_ = std::move(uri); }

  // Files the webview downloads itself.
  void set_download_hooks(DownloadHooks hooks) { download_hooks_ = std::move(hooks); }
  const DownloadHooks& download_hooks() const { return download_hooks_; }

  // Tracked from the window manager's state notifications.
  bool fullscreen_state() const { return fullscreen_; }
  bool maximized_state() const { return maximized_; }
  // What the tab strip of the window's group adds to the window's content
  // above the page; 0 for a window of its own.
  int tab_strip_height() const;
  // `always_on_top` is given only when the window manager changed it.
  void note_window_state(bool fullscreen, bool maximized, std::optional<bool> always_on_top);

  // Calls back once the window is (or is not) fullscreen, or with false
  // when that has not happened within the timeout.
  void when_fullscreen_is(bool fullscreen, unsigned timeout_ms, std::function<void(bool)> done);
  // Moves the window with the pointer, as a drag on a title bar would.
  void start_dragging();
  // Paints the title bar (or, without one, the window) in this colour.
  void set_title_bar_color(unsigned red, unsigned green, unsigned blue);

 private:
  App& app_;
  std::string label_;
  GObjectPtr<GtkWindow> window_;
  WebKitWebView* webview_;      // owned by the window's widget tree
  GtkHeaderBar* header_bar_;    // owned by the window, may be null
  void apply_title();
  std::string own_title_;
  std::string page_title_;
  std::string fallback_name_;
  bool hidden_title_ = false;
  std::string committed_uri_;
  std::shared_ptr<TabGroup> tab_group_;  // null: a window of its own
  bool was_shown_ = false;
  bool fullscreen_ = false;
  bool maximized_ = false;
  bool always_on_top_ = false;
  struct FullscreenWaiter {
    bool fullscreen;
    std::function<void(bool)> done;
  };
  std::vector<std::shared_ptr<FullscreenWaiter>> fullscreen_waiters_;
  GObjectPtr<GtkCssProvider> title_bar_css_;
  DownloadHooks download_hooks_;
  std::unique_ptr<OfflineRecovery> offline_;
};

}  // namespace velto::shell
