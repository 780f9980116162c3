#include "shell/window/offline_recovery.h"

#include <algorithm>
#include <cstdio>

#include "shell/window/offline_page.h"
#include "url/url.h"

namespace velto::shell {

namespace {

std::string host_of(const char* uri) {
  auto parsed = url::parse(uri ? uri : "");
  if (!parsed) return uri ? uri : "";
  return std::string(parsed->host().value_or(parsed->href()));
}

bool is_web_address(const char* uri) {
  return g_str_has_prefix(uri, "http://") || g_str_has_prefix(uri, "https://");
}

}  // namespace

OfflineRecovery::OfflineRecovery(WebKitWebView* webview, std::string app_name,
                                 std::string icon_data_url)
    : webview_(webview), app_name_(std::move(app_name)), icon_data_url_(std::move(icon_data_url)) {
  // The view goes with its window, which may be before or after this object.
  g_object_add_weak_pointer(G_OBJECT(webview_), reinterpret_cast<gpointer*>(&webview_));
  load_failed_handler_ = g_signal_connect(
      webview_, "load-failed",
      G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, char* uri, GError* error,
                     gpointer self) -> gboolean {
        return static_cast<OfflineRecovery*>(self)->on_load_failed(event, uri, error);
      }),
      this);
  load_changed_handler_ = g_signal_connect(
      webview_, "load-changed",
      G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
        static_cast<OfflineRecovery*>(self)->on_load_changed(event);
      }),
      this);
  network_handler_ = g_signal_connect(
      g_network_monitor_get_default(), "network-changed",
      G_CALLBACK(+[](GNetworkMonitor*, gboolean available, gpointer self) {
        static_cast<OfflineRecovery*>(self)->on_network_changed(available);
      }),
      this);
}

OfflineRecovery::~OfflineRecovery() {
  cancel_retry();
  g_signal_handler_disconnect(g_network_monitor_get_default(), network_handler_);
  if (webview_ != nullptr) {
    g_signal_handler_disconnect(webview_, load_failed_handler_);
    g_signal_handler_disconnect(webview_, load_changed_handler_);
    g_object_remove_weak_pointer(G_OBJECT(webview_), reinterpret_cast<gpointer*>(&webview_));
  }
}

gboolean OfflineRecovery::on_load_failed(WebKitLoadEvent, const char* uri, GError* error) {
  if (phase_ == Phase::PageLoading) return TRUE;  // the offline page is on its way
  const bool unreachable = uri != nullptr && is_web_address(uri) && is_unreachable_error(error);
  if (!unreachable) {
    // Some other failure while offline (the user went elsewhere): keep the
    // page and the schedule as they are.
    if (phase_ == Phase::PageShown) schedule_retry();
    return FALSE;
  }
  const bool by_timer = timer_retry_in_flight_;
  timer_retry_in_flight_ = false;
  if (phase_ != Phase::Online) {
    // A retry failed: the offline page is still on screen; wait longer
    // when the timer asked, start over when the user did.
    failed_uri_ = uri;
    delay_seconds_ =
        by_timer ? std::min(delay_seconds_ * 2, kLongestDelaySeconds) : kFirstDelaySeconds;
    schedule_retry();
    return TRUE;
  }
  std::fprintf(stderr, "[Velto] Cannot reach %s: %s\n", uri, error->message);
  failed_uri_ = uri;
  delay_seconds_ = kFirstDelaySeconds;
  phase_ = Phase::PageLoading;
  const std::string page =
      offline_page_html(OfflinePageText{app_name_, host_of(uri), uri, icon_data_url_});
  const std::string base(kOfflinePageAddress);
  webkit_web_view_load_alternate_html(webview_, page.c_str(), uri, base.c_str());
  return TRUE;  // instead of the engine's own error page
}

void OfflineRecovery::on_load_changed(WebKitLoadEvent event) {
  switch (phase_) {
    case Phase::Online:
      return;
    case Phase::PageLoading:
      // The failed load still reports its end; the page's own commit follows.
      if (event == WEBKIT_LOAD_COMMITTED) phase_ = Phase::PageCommitted;
      return;
    case Phase::PageCommitted:
    case Phase::PageShown:
      if (event == WEBKIT_LOAD_COMMITTED) {
        leave();  // the site (or another page) answered
      } else if (event == WEBKIT_LOAD_FINISHED && phase_ == Phase::PageCommitted) {
        phase_ = Phase::PageShown;
        schedule_retry();
      }
      return;
  }
}

void OfflineRecovery::on_network_changed(gboolean available) {
  if (phase_ != Phase::PageShown || !available) return;
  delay_seconds_ = kFirstDelaySeconds;
  retry(false);
}

void OfflineRecovery::retry_now() {
  if (phase_ != Phase::PageShown) return;
  delay_seconds_ = kFirstDelaySeconds;
  retry(false);
}

void OfflineRecovery::schedule_retry() {
  cancel_retry();
  retry_source_ = g_timeout_add_seconds(delay_seconds_, +[](gpointer data) -> gboolean {
    auto* self = static_cast<OfflineRecovery*>(data);
    self->retry_source_ = 0;
    self->retry(true);
    return G_SOURCE_REMOVE;
  }, this);
  show_status(delay_seconds_);
}

void OfflineRecovery::cancel_retry() {
  if (retry_source_ != 0) g_source_remove(retry_source_);
  retry_source_ = 0;
}

void OfflineRecovery::retry(bool by_timer) {
  cancel_retry();
  if (webview_ == nullptr) return;
  timer_retry_in_flight_ = by_timer;
  show_status(0);
  // The offline page stays on screen until the site's first answer
  // replaces it; a failed try never shows.
  webkit_web_view_load_uri(webview_, failed_uri_->c_str());
}

void OfflineRecovery::show_status(unsigned seconds) {
  if (webview_ == nullptr) return;
  const std::string script =
      "window.veltoOfflineStatus && window.veltoOfflineStatus(" + std::to_string(seconds) + ")";
  webkit_web_view_evaluate_javascript(webview_, script.c_str(), -1, nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

void OfflineRecovery::leave() {
  cancel_retry();
  phase_ = Phase::Online;
  failed_uri_.reset();
  timer_retry_in_flight_ = false;
  delay_seconds_ = kFirstDelaySeconds;
}

}  // namespace velto::shell
