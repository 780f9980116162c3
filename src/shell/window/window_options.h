#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/toolkit_types.h"

namespace velto::shell {

class Window;

struct InitScript {
  std::string source;
  bool all_frames = false;  // false: the top-level document only
};

enum class TitleBarStyle {
  Visible,      // ordinary header bar with the title
  Transparent,  // header bar painted by the page's colour, title hidden
  Overlay,      // no title bar; the page runs up to the top edge
};

enum class Theme { Light, Dark };

struct LogicalSize {
  double width = 0;
  double height = 0;
};

// What a page asked for when it opened a window.  The size and place it
// asked for reach the shell only once WebKit hands the popup over, and the
// shell applies them then.
struct PopupFeatures {
  WebKitWebView* related_view = nullptr;  // the opener; the popup shares its web process
};

struct NewWindowRequest {
  std::string url;
  PopupFeatures features;
};

// The hook answers with the popup's window, or nothing to refuse it.
using NewWindowHook = std::function<Window*(Window& opener, const NewWindowRequest& request)>;
// Called with the page's new title whenever it changes (also with an empty
// one while a new page starts loading).
using TitleHook = std::function<void(Window& window, const std::string& title)>;
// The hook answers whether the navigation may go ahead.
using NavigationHook = std::function<bool(Window& window, const std::string& url)>;

// What a window's webview does with a file it downloads itself.  `requested`
// may change the destination (a full path) and answers whether to go ahead;
// `finished` hears the end once, success or not.
struct DownloadHooks {
  std::function<bool(const std::string& url, std::string& destination)> requested;
  std::function<void(const std::string& url, const std::string& path, bool success)> finished;
};

struct WindowOptions {
  std::string label;
  std::string url;  // an absolute URL, or a path among the packaged pages
  std::string title;
  bool visible = true;
  std::optional<std::string> user_agent;
  bool resizable = true;
  bool maximized = false;
  LogicalSize inner_size{800, 600};
  bool always_on_top = false;
  bool incognito = false;
  bool fullscreen = false;
  std::optional<LogicalSize> min_inner_size;
  std::vector<InitScript> init_scripts;
  bool enable_wasm_features = false;
  TitleBarStyle title_bar_style = TitleBarStyle::Visible;
  bool decorated = true;  // false: no frame at all; the page's drag strip moves the window
  bool hidden_title = false;
  std::optional<Theme> theme;
  std::optional<std::string> proxy_url;
  std::optional<PopupFeatures> popup;
  // Another window of the same site whose web process this one joins; set by
  // the shell (see share_web_process).
  WebKitWebView* share_process_with = nullptr;
  // Join the web process of a window already open in the same (persistent or
  // private) context, when there is one.
  bool share_web_process = false;
  bool focused = false;
  // When the site cannot be reached, show the app's offline page and keep
  // trying, instead of the engine's error text.
  bool offline_page = false;
  NewWindowHook on_new_window;
  NavigationHook on_navigation;
  DownloadHooks on_download;
  TitleHook on_title_changed;
  // Windows with the same identifier share one tab group.  One that prefers
  // tabs joins the group if there is one; otherwise it starts its own.
  std::optional<std::string> tabbing_identifier;
  bool prefers_tab = false;
};

}  // namespace velto::shell
