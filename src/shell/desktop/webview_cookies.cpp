/*
 * Reads a webview's cookies for a URL asynchronously and hands a Cookie header value to the
 * callback. Each request allocates a Lookup that pairs the caller's completion with the matching
 * WebKit finish function. on_cookies takes ownership of the Lookup, finishes the call, converts
 * the SoupCookies to CookieRecords and frees the list. Host names use WebKit's per-URL query; IP
 * hosts read all cookies and filter them with cookies_for_ip_host.
 */
#include "shell/desktop/webview_cookies.h"

#include <libsoup/soup.h>

#include <ctime>
#include <expected>
#include <memory>
#include <vector>

#include "util/download/cookie_header.h"

namespace velto::shell {

namespace {

using Finish = GList* (*)(WebKitCookieManager*, GAsyncResult*, GError**);
using CookiesDone = std::function<void(std::expected<std::vector<CookieRecord>, std::string>)>;

// Lets one callback serve both get_cookies and get_all_cookies, whose finish functions share a
// signature.
struct Lookup {
  CookiesDone done;
  Finish finish;
};

std::vector<CookieRecord> to_records(GList* cookies) {
  std::vector<CookieRecord> records;
  for (GList* item = cookies; item != nullptr; item = item->next) {
    auto* cookie = static_cast<SoupCookie*>(item->data);
    CookieRecord record;
    record.name = soup_cookie_get_name(cookie);
    record.value = soup_cookie_get_value(cookie);
    if (const char* domain = soup_cookie_get_domain(cookie)) record.domain = domain;
    if (const char* path = soup_cookie_get_path(cookie)) record.path = path;
    record.secure = soup_cookie_get_secure(cookie);
    // A cookie with no expiry date leaves expires unset, as a session cookie.
    if (GDateTime* expires = soup_cookie_get_expires(cookie)) {
      record.expires = g_date_time_to_unix(expires);
    }
    records.push_back(std::move(record));
  }
  return records;
}

void on_cookies(GObject* source, GAsyncResult* result, gpointer data) {
  // Adopting the Lookup at once frees it on every path, error or not.
  std::unique_ptr<Lookup> lookup(static_cast<Lookup*>(data));
  GError* error = nullptr;
  GList* cookies = lookup->finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
  if (error != nullptr) {
    // The message is copied before the GError is freed.
    std::string message = error->message;
    g_error_free(error);
    return lookup->done(std::unexpected(message));
  }
  auto records = to_records(cookies);
  // Both the list and each cookie belong to the caller after finish, so both are freed once
  // copied.
  g_list_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
  lookup->done(std::move(records));
}

// A null webview or context gives null, which the caller turns into an immediate nullopt.
WebKitCookieManager* cookie_manager(WebKitWebView* webview) {
  WebKitWebContext* context = webview ? webkit_web_view_get_context(webview) : nullptr;
  return context ? webkit_web_context_get_cookie_manager(context) : nullptr;
}

}  // namespace

void cookie_header_for_url(WebKitWebView* webview, const url::Url& target,
                           std::function<void(std::optional<std::string>)> done) {
  WebKitCookieManager* manager = cookie_manager(webview);
  // Here done runs synchronously; on the other paths it runs from the reply.
  if (manager == nullptr) return done(std::nullopt);
  const auto host = target.host();
  // A URL with no host also goes through the per-URL query.
  if (!host || !is_ip_host(*host)) {
    webkit_cookie_manager_get_cookies(
        manager, target.href().c_str(), nullptr, &on_cookies,
        new Lookup{[done = std::move(done)](auto cookies) {
                     // A lookup error becomes nullopt.
                     done(cookies ? cookie_header_value(*cookies) : std::nullopt);
                   },
                   &webkit_cookie_manager_get_cookies_finish});
    return;
  }
  // The time is taken once, at request time, and captured for the filter. If time() fails, no
  // header is given.
  const std::time_t now = std::time(nullptr);
  if (now == static_cast<std::time_t>(-1)) return done(std::nullopt);
  webkit_cookie_manager_get_all_cookies(
      manager, nullptr, &on_cookies,
      new Lookup{[done = std::move(done), host = std::string(*host),
                  scheme = std::string(target.scheme()), path = std::string(target.pathname()),
                  now](auto cookies) {
                   if (!cookies) return done(std::nullopt);
                   done(cookie_header_value(cookies_for_ip_host(*cookies, host, scheme, path, now)));
                 },
                 &webkit_cookie_manager_get_all_cookies_finish});
}

}  // namespace velto::shell
