#include "shell/desktop/webview_cookies.h"

#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "shell/window/window.h"

namespace velto::shell {

namespace {

using Finish = GList* (*)(WebKitCookieManager*, GAsyncResult*, GError**);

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
    if (GDateTime* expires = soup_cookie_get_expires(cookie)) {
      record.expires = g_date_time_to_unix(expires);
    }
    records.push_back(std::move(record));
  }
  return records;
}

void on_cookies(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Lookup> lookup(static_cast<Lookup*>(data));
  GError* error = nullptr;
  GList* cookies = lookup->finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
  if (error != nullptr) {
    std::string message = error->message;
    g_error_free(error);
    return lookup->done(std::unexpected(message));
  }
  auto records = to_records(cookies);
  g_list_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
  lookup->done(std::move(records));
}

WebKitCookieManager* cookie_manager(Window& window) {
  WebKitWebContext* context = webkit_web_view_get_context(window.webview());
  return context ? webkit_web_context_get_cookie_manager(context) : nullptr;
}

}  // namespace

void webview_cookies_for_url(Window& window, const std::string& url, CookiesDone done) {
  WebKitCookieManager* manager = cookie_manager(window);
  if (manager == nullptr) return done(std::unexpected(std::string("no cookie store")));
  webkit_cookie_manager_get_cookies(manager, url.c_str(), nullptr, &on_cookies,
                                    new Lookup{std::move(done), &webkit_cookie_manager_get_cookies_finish});
}

void webview_all_cookies(Window& window, CookiesDone done) {
  WebKitCookieManager* manager = cookie_manager(window);
  if (manager == nullptr) return done(std::unexpected(std::string("no cookie store")));
  webkit_cookie_manager_get_all_cookies(
      manager, nullptr, &on_cookies,
      new Lookup{std::move(done), &webkit_cookie_manager_get_all_cookies_finish});
}

}  // namespace velto::shell
