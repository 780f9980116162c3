/*
 * Implements the download_file command: decodes the page's params, registers the download with a
 * shared launcher progress tracker, and gives run_download a DownloadPage of callbacks that find
 * the window again by its label. The app holds a single LauncherProgress, created on first use;
 * each download begins, updates and ends its own entry in it, and the launcher is redrawn only
 * when the rounded fraction changes. When a download settles, its entry is ended, a saved file is
 * announced by desktop notification where those are enabled, and the page's call is resolved or
 * rejected.
 */
#include "app/invoke/download_command.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "app/invoke/download_file.h"
#include "app/invoke/download_progress.h"
#include "app/notification/notifications.h"
#include "app/setup/multi_window_state.h"
#include "shell/bridge/invocation_args.h"
#include "shell/desktop/file_reveal.h"
#include "shell/desktop/launcher_progress.h"
#include "shell/desktop/notifications.h"
#include "shell/desktop/webview_cookies.h"
#include "shell/paths.h"
#include "util/download/download_dir.h"
#include "util/download/download_messages.h"

namespace velto {

namespace {

// Shared by all downloads of the process; touched on the main thread only.
struct LauncherProgress {
  DownloadProgress progress;
  // The value last sent to the launcher, none when no bar is shown, so an unchanged value is not
  // sent again.
  std::optional<double> shown;
};

void refresh_launcher(shell::App& app, LauncherProgress& launcher) {
  const auto fraction = launcher.progress.fraction(DownloadProgress::Clock::now());
  // Whole percents are enough for a bar a few pixels long.
  const auto rounded = fraction ? std::optional(std::floor(*fraction * 100) / 100) : std::nullopt;
  // None equals only none, so a change from a bar to no bar still redraws, while none to none
  // sends nothing.
  if (rounded == launcher.shown) return;
  launcher.shown = rounded;
  shell::show_launcher_progress(app, rounded);
}

std::shared_ptr<LauncherProgress> launcher_progress(shell::App& app) {
  // Created lazily and handed to the app, so every download reports into the same instance.
  auto launcher = app.state<LauncherProgress>();
  if (!launcher) {
    launcher = std::make_shared<LauncherProgress>();
    app.manage(launcher);
  }
  return launcher;
}

std::expected<DownloadFileParams, std::string> decode_params(const shell::Invocation& call) {
  const auto& args = call.args();
  // The payload must have the form {params: {...}}; anything else is rejected before any field is
  // read.
  if (!args.is_object() || !args.contains("params") || !args["params"].is_object()) {
    return std::unexpected(std::string("invalid args `params` for command `download_file`: "
                                       "expected an object"));
  }
  const auto& p = args["params"];
  DownloadFileParams params;
  auto required = [&](const char* key, std::string& out) -> std::expected<void, std::string> {
    if (!p.contains(key) || !p[key].is_string()) {
      return std::unexpected(std::string("invalid args `params` for command `download_file`: "
                                         "missing or non-text field `") + key + "`");
    }
    out = p[key].get<std::string>();
    return {};
  };
  auto optional = [&](const char* key,
                      std::optional<std::string>& out) -> std::expected<void, std::string> {
    if (!p.contains(key) || p[key].is_null()) return {};
    if (!p[key].is_string()) {
      return std::unexpected(std::string("invalid args `params` for command `download_file`: "
                                         "field `") + key + "` must be text or null");
    }
    out = p[key].get<std::string>();
    return {};
  };
  // All five lookups run while the braced list is built, before the loop starts, so fields after a
  // bad one are still assigned; the loop then reports the first failure in list order, so url is
  // named before filename.
  for (auto step : {required("url", params.url), required("filename", params.filename),
                    optional("language", params.language), optional("user_agent", params.user_agent),
                    optional("page_url", params.page_url)}) {
    if (!step) return std::unexpected(step.error());
  }
  return params;
}

// A desktop notification for the saved file, from which it can be opened or
// shown in its folder; only where desktop notifications are in use.
void announce_saved_file(shell::App& app, const std::string& path,
                         const std::optional<std::string>& language) {
  if (!native_notifications_enabled()) return;
  const auto slash = path.rfind('/');
  // The name is the part after the last slash, or the whole path when it has none.
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::vector<shell::NotificationAction> actions = {
      {"open", "Open", [path] { shell::open_with_default_app(path); }},
      {"show", "Show in Folder", [path] { shell::show_in_folder(path); }},
  };
  // The notification identifier is built from the path, so notifications for the same path share
  // one identifier.
  shell::DesktopNotifications::show(
      app, "download|" + path, name,
      get_download_message_with_lang(DownloadMessage::Saved, language),
      // A click on the body only shows the file; opening it is the user's
      // explicit choice.
      [path] { shell::show_in_folder(path); }, std::move(actions));
}

}  // namespace

std::expected<std::string, std::string> get_download_dir(shell::App& app) {
  // The configured folder comes from the MultiWindowState the app holds; without that state the
  // command has no folder and fails.
  auto state = app.state<MultiWindowState>();
  if (!state) return std::unexpected(std::string("Missing app download configuration"));
  return resolve_download_dir(state->config.download_dir, shell::user_download_dir,
                              shell::home_dir);
}

void show_toast(shell::Window& window, const std::string& message) {
  // A failed toast is only logged; the download goes on.
  if (auto shown = window.evaluate_script(toast_script(message)); !shown) {
    std::fprintf(stderr, "[Velto] Failed to show toast: %s\n", shown.error().c_str());
  }
}

void download_file(shell::App& app, const shell::Invocation& call) {
  auto params = decode_params(call);
  if (!params) return call.reject(params.error());
  // Only the label is kept, and each callback looks the window up again, so once the window has
  // closed, toasts are skipped and the cookie lookup answers none.
  const std::string label = call.window().label();
  const std::optional<std::string> language = params->language;

  auto launcher = launcher_progress(app);
  // The returned id identifies this download in later update and end calls.
  const std::uint64_t progress_id = launcher->progress.begin(DownloadProgress::Clock::now());

  DownloadPage page;
  page.toast = [&app, label](const std::string& message) {
    if (shell::Window* window = app.window(label)) show_toast(*window, message);
  };
  // An unavailable or empty URL leaves current_url unset.
  if (auto current = call.window().url(); current && !current->empty()) page.current_url = *current;
  page.cookie_header = [&app, label](const url::Url& target,
                                     std::function<void(std::optional<std::string>)> done) {
    shell::Window* window = app.window(label);
    if (window == nullptr) return done(std::nullopt);
    shell::cookie_header_for_url(window->webview(), target, std::move(done));
  };
  // Resolved when the download starts, not here.
  page.download_dir = [&app] { return get_download_dir(app); };
  page.progress = [&app, launcher, progress_id](std::uint64_t written,
                                                std::optional<std::uint64_t> total) {
    launcher->progress.update(progress_id, written, total);
    refresh_launcher(app, *launcher);
  };
  // A download that is waiting for its server shows up on the launcher too.
  app.spawn_after(1100, [&app, launcher] { refresh_launcher(app, *launcher); });

  // The completion lambda holds copies of call and launcher until the download settles; the
  // progress entry ends and the launcher is refreshed before the call settles, on failure as well
  // as success.
  run_download(std::move(page), std::move(*params),
               [&app, call, launcher, progress_id,
                language](std::expected<std::string, std::string> outcome) {
                 launcher->progress.end(progress_id);
                 refresh_launcher(app, *launcher);
                 if (!outcome) return call.reject(outcome.error());
                 announce_saved_file(app, *outcome, language);
                 call.resolve();
               });
}

}  // namespace velto
