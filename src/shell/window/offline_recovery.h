#pragma once

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace velto::shell {

// Keeps a window usable while its site cannot be reached.  When a top-level
// load fails because the network or the site does not answer, the window
// shows the offline page instead of the engine's error text, and tries the
// address again: when the network changes, on a backoff (2 s, doubling up to
// 60 s), and when the user presses "Try Again", F5 or Ctrl+R.  The first
// load that commits ends it.
class OfflineRecovery {
 public:
  // `app_name` heads the page; `icon_data_url` (may be empty) shows beside it.
  OfflineRecovery(WebKitWebView* webview, std::string app_name, std::string icon_data_url);
  OfflineRecovery(const OfflineRecovery&) = delete;
  OfflineRecovery& operator=(const OfflineRecovery&) = delete;
  ~OfflineRecovery();

  // The address the window is trying to reach while it shows the offline
  // page; none otherwise.
  const std::optional<std::string>& unreachable_address() const { return failed_uri_; }
  // Tries the address again now (a reload asked for by the user or the app).
  void retry_now();

 private:
  static constexpr unsigned kFirstDelaySeconds = 2;
  static constexpr unsigned kLongestDelaySeconds = 60;

  gboolean on_load_failed(WebKitLoadEvent event, const char* uri, GError* error);
  void on_load_changed(WebKitLoadEvent event);
  void on_network_changed(gboolean available);
  void schedule_retry();
  void cancel_retry();
  void retry(bool by_timer);
  void show_status(unsigned seconds);
  void leave();

  WebKitWebView* webview_;  // owned by its window; outlives this object
  std::string app_name_;
  std::string icon_data_url_;
  // Where the offline page is.  Its own load commits once while it is
  // loading; a commit after that is the site (or another page) answering.
  enum class Phase { Online, PageLoading, PageCommitted, PageShown };
  Phase phase_ = Phase::Online;
  std::optional<std::string> failed_uri_;
  bool timer_retry_in_flight_ = false;
  unsigned delay_seconds_ = kFirstDelaySeconds;
  guint retry_source_ = 0;
  gulong load_failed_handler_ = 0;
  gulong load_changed_handler_ = 0;
  gulong network_handler_ = 0;
};

}  // namespace velto::shell
