#include "app/window/build_window.h"

#include <fmt/format.h>

#include <cstdio>

#include "app/auth/auth_handling.h"
#include "app/invoke/webview_download_hook.h"
#include "app/navigation/last_url.h"
#include "app/tab_bar/new_tab_action.h"
#include "app/window/document_title_hook.h"
#include "app/window/new_window_hook.h"
#include "app/window/script_bundle.h"
#include "app/window/window_labels.h"
#include "shell/paths.h"
#include "url/url.h"

namespace velto {

namespace {

constexpr const char* kNoWindows = "velto.json must define at least one window configuration";

std::expected<void, std::string> ensure_app_data_dir(const shell::ShellConfig& shell_config) {
  auto dir = shell::app_data_dir(shell_config.product_name.value_or("velto"));
  if (!dir) return std::unexpected("Failed to resolve config dir: " + dir.error());
  if (!g_file_test(dir->c_str(), G_FILE_TEST_IS_DIR)) {
    if (auto made = shell::make_dirs(*dir); !made) {
      return std::unexpected(fmt::format("Can't create dir {}: {}", *dir, made.error()));
    }
  }
  return {};
}

std::optional<shell::LogicalSize> minimum_size(const WindowConfig& w) {
  if (w.min_width <= 0 && w.min_height <= 0) return std::nullopt;
  // An unset minimum falls back to the start size: a window with only a
  // minimum height cannot be made narrower than it started.
  return shell::LogicalSize{w.min_width > 0 ? w.min_width : w.width,
                            w.min_height > 0 ? w.min_height : w.height};
}

std::string delegate_host(const std::string& address) {
  auto parsed = url::parse(address);
  if (!parsed) return {};
  return std::string(parsed->host().value_or(""));
}

shell::TitleBarStyle title_bar_style(const WindowConfig& w) {
  if (w.hide_title_bar) return shell::TitleBarStyle::Overlay;
  if (w.transparent_title_bar) return shell::TitleBarStyle::Transparent;
  return shell::TitleBarStyle::Visible;
}

}  // namespace

std::expected<shell::Window*, std::string> build_window(shell::App& app, const VeltoConfig& config,
                                                        const shell::ShellConfig& shell_config,
                                                        const WindowBuildOptions& options) {
  if (auto dir = ensure_app_data_dir(shell_config); !dir) return std::unexpected(dir.error());
  if (config.windows.empty()) return std::unexpected(kNoWindows);
  const WindowConfig& entry = config.windows.front();
  const bool is_main = options.label == kMainWindowLabel;
  // Windows of the site join one tab group; page popups never do.
  const bool native_tabs = config.multi_window && !options.popup_features;

  std::optional<std::string> restored;
  if (is_main && entry.restores_last_url()) restored = read_last_url(app);

  std::optional<std::string> delegate_address;
  if (is_main && entry.url_type == "web" && (config.basic_auth || entry.ignore_certificate_errors)) {
    if (restored) {
      delegate_address = restored;
    } else if (auto parsed = url::parse(entry.url)) {
      delegate_address = parsed->href();
    }
  }

  shell::WindowOptions o;
  o.label = options.label;
  o.url = delegate_address ? "about:blank" : restored.value_or(options.url);
  o.title = entry.title.value_or("");
  o.visible = options.visible;
  o.user_agent = config.user_agent.for_current_os();
  o.resizable = entry.resizable;
  o.maximized = entry.maximize;
  o.inner_size = {entry.width, entry.height};
  o.always_on_top = entry.always_on_top;
  o.incognito = entry.incognito;
  o.fullscreen = entry.fullscreen;
  o.min_inner_size = minimum_size(entry);
  // Drops need no switch here: the shell has no drop handling of its own, so
  // they always reach the webview and the page.
  o.on_new_window = make_new_window_hook(app, config, shell_config, entry.new_window);
  o.init_scripts = make_script_bundle(entry);
  o.enable_wasm_features = entry.enable_wasm;
  o.title_bar_style = title_bar_style(entry);
  o.hidden_title = entry.transparent_title_bar && !entry.hide_title_bar;
  // The frameless option of the desktops other than macOS.
  o.decorated = !entry.hide_window_decorations;
  if (entry.dark_mode) o.theme = shell::Theme::Dark;
  if (!config.proxy_url.empty() && url::parse(config.proxy_url)) o.proxy_url = config.proxy_url;
  if (options.popup_features) {
    if (!g_main_context_is_owner(g_main_context_default())) {
      return std::unexpected("macOS new-window configuration must run on the main thread");
    }
    o.popup = options.popup_features;
    o.focused = true;
  }
  // A site that does not answer gets the app's offline page and is tried
  // again until it does; packaged pages are always there.
  o.offline_page = entry.url_type == "web";
  // Every navigation goes ahead; which links leave the app is decided in the page.
  o.on_navigation = [](shell::Window&, const std::string&) { return true; };
  o.on_download = make_download_hooks(app, options.label);
  // One more window of the site runs in the web process already open.
  o.share_web_process = !options.popup_features;
  if (native_tabs) {
    // One group for the app, named by its identifier; the windows after the
    // main one open as its tabs.
    o.on_title_changed = make_document_title_hook();
    o.tabbing_identifier = shell_config.identifier;
    o.prefers_tab = !is_main;
  }

  auto window = app.create_window(std::move(o));
  if (!window) return window;
  (*window)->set_back_forward_gestures(true);
  if (native_tabs) {
    remember_app_for_new_tabs(app);
    app.run_on_main_thread([&app] { install_new_tab_action(app); });
  }

  if (delegate_address) {
    // The sign-in and certificate answers must be in place before the first
    // request; the real address is loaded on the next turn of the loop.
    AuthSettings auth{delegate_host(*delegate_address), config.basic_auth,
                      entry.ignore_certificate_errors};
    app.spawn_after(0, [&app, label = options.label, address = *delegate_address, auth] {
      shell::Window* target = app.window(label);
      if (target == nullptr) {
        std::fputs("[Velto] Failed to access the macOS webview: the window is gone\n", stderr);
        return;
      }
      install_auth_handling(target->webview(), auth, address);
    });
  }
  return window;
}

std::expected<shell::Window*, std::string> build_configured_window(
    shell::App& app, const VeltoConfig& config, const shell::ShellConfig& shell_config,
    const std::string& label) {
  if (config.windows.empty()) return std::unexpected(kNoWindows);
  const WindowConfig& entry = config.windows.front();
  if (entry.url_type != "web" && entry.url_type != "local") {
    return std::unexpected(
        fmt::format("url_type must be 'web' or 'local', got '{}'", entry.url_type));
  }
  return build_window(app, config, shell_config, WindowBuildOptions{entry.url, std::nullopt, label, false});
}

}  // namespace velto
