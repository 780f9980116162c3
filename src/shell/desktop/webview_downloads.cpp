#include "shell/desktop/webview_downloads.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "shell/app.h"
#include "shell/signal.h"

namespace velto::shell {

namespace {

// What one download carries from its destination to its end.
struct Tracked {
  DownloadHooks hooks;
  std::string url;
  std::string path;
  bool reserved = false;  // we made the (empty) file at `path` ourselves
  bool ended = false;
};

Window* window_of(App& app, WebKitDownload* download) {
  WebKitWebView* view = webkit_download_get_web_view(download);
  if (view == nullptr) return nullptr;
  for (Window* window : app.windows()) {
    if (window->webview() == view) return window;
  }
  return nullptr;
}

std::string request_url(WebKitDownload* download) {
  WebKitURIRequest* request = webkit_download_get_request(download);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  return uri ? uri : "";
}

// Makes an empty file at the path, failing if anything is there.  Holding
// the name this way means no other download can take it before WebKit
// writes, and WebKit then only ever replaces a file of ours.
bool reserve(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

void end(const std::shared_ptr<Tracked>& tracked, bool success) {
  if (tracked->ended) return;  // WebKit sends "finished" after "failed" too
  tracked->ended = true;
  if (!success && tracked->reserved) {
    // Our own placeholder, if WebKit left it empty.
    struct stat info {};
    if (::lstat(tracked->path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) {
      ::unlink(tracked->path.c_str());
    }
  }
  if (tracked->hooks.finished) tracked->hooks.finished(tracked->url, tracked->path, success);
}

void track(App& app, WebKitDownload* download) {
  auto tracked = std::make_shared<Tracked>();
  connect_signal<gboolean(WebKitDownload*, gchar*)>(
      download, "decide-destination",
      [&app, tracked](WebKitDownload* d, gchar* suggested) -> gboolean {
        Window* window = window_of(app, d);
        if (window == nullptr || !window->download_hooks().requested) {
          // WebKit's own choice could be an existing file, which it would
          // delete: without our naming rules there is no download.
          tracked->ended = true;
          webkit_download_cancel(d);
          return TRUE;
        }
        tracked->hooks = window->download_hooks();
        tracked->url = request_url(d);
        std::string destination = suggested ? suggested : "";
        if (!tracked->hooks.requested(tracked->url, destination)) {
          tracked->ended = true;  // refused: there is no end to report
          webkit_download_cancel(d);
          return TRUE;
        }
        // Reserve the chosen name; should another download take it first,
        // move on to the next free one the hook's naming rules give.
        std::string path = destination;
        for (int attempt = 0; attempt < 100 && !reserve(path); ++attempt) {
          std::string next = path;
          if (!tracked->hooks.requested(tracked->url, next) || next == path) {
            tracked->ended = true;
            webkit_download_cancel(d);
            return TRUE;
          }
          path = next;
        }
        tracked->path = path;
        tracked->reserved = true;
        // The file at the path is our empty placeholder: replacing it is safe.
        webkit_download_set_allow_overwrite(d, TRUE);
        g_autofree char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
        webkit_download_set_destination(d, uri ? uri : path.c_str());
        return TRUE;
      });
  connect_signal<void(WebKitDownload*, GError*)>(
      download, "failed", [tracked](WebKitDownload*, GError*) { end(tracked, false); });
  connect_signal<void(WebKitDownload*)>(download, "finished", [tracked](WebKitDownload*) {
    end(tracked, true);
  });
}

}  // namespace

void watch_webview_downloads(App& app, WebKitWebContext* context) {
  connect_signal<void(WebKitWebContext*, WebKitDownload*)>(
      context, "download-started",
      [&app](WebKitWebContext*, WebKitDownload* download) { track(app, download); });
}

}  // namespace velto::shell
