/*
 * Works out the request headers a download carries for the page. trusted_page_url accepts the
 * page's claimed address only when it matches the window's own page. referrer_for cuts a referrer
 * down by origin and scheme. build_download_headers joins Cookie, User-Agent and Referer for the
 * target.
 */
#include "app/invoke/download_headers.h"

#include "util/download/cookie_header.h"

namespace velto {

namespace {

bool is_http(std::string_view scheme) { return scheme == "http" || scheme == "https"; }

// The address without user name, password and fragment.
std::string clean_referrer(const url::Url& address) {
  std::string text(address.scheme());
  text += "://";
  if (auto host = address.host()) text += *host;
  if (auto port = address.port()) text += ":" + std::to_string(*port);
  text += address.pathname();
  text += address.search();
  return text;
}

}  // namespace

std::optional<url::Url> trusted_page_url(const std::optional<std::string>& page_url,
                                         const std::optional<std::string>& current_url) {
  // If either address is missing, nothing is returned; the page's claim counts only when it has
  // the origin of the window's current http or https page.
  if (!page_url || !current_url) return std::nullopt;
  auto page = url::parse(*page_url);
  if (!page) return std::nullopt;
  auto current = url::parse(*current_url);
  if (!current || !is_http(current->scheme())) return std::nullopt;
  if (!page->same_origin(*current)) return std::nullopt;
  return *page;
}

std::optional<std::string> referrer_for(const std::optional<std::string>& referrer,
                                        const url::Url& target) {
  if (!referrer) return std::nullopt;
  auto from = url::parse(*referrer);
  // Both ends must be http or https, or no Referer is sent at all.
  if (!from || !is_http(from->scheme()) || !is_http(target.scheme())) return std::nullopt;
  std::string value;
  if (from->same_origin(target)) {
    value = clean_referrer(*from);
  } else if (from->scheme() == "https" && target.scheme() == "http") {
    return std::nullopt;
  } else {
    value = from->origin() + "/";
  }
  if (!is_valid_header_value(value)) return std::nullopt;
  return value;
}

HeaderList build_download_headers(const std::optional<std::string>& cookie,
                                  const std::optional<std::string>& user_agent,
                                  const std::optional<std::string>& referrer,
                                  const url::Url& target) {
  HeaderList headers;
  // The cookie string is added as given; only User-Agent and Referer are checked here.
  if (cookie) headers.emplace_back("Cookie", *cookie);
  // A user agent that is not a valid header value is dropped, not an error.
  if (user_agent && is_valid_header_value(*user_agent)) {
    headers.emplace_back("User-Agent", *user_agent);
  }
  if (auto value = referrer_for(referrer, target)) headers.emplace_back("Referer", *value);
  return headers;
}

}  // namespace velto
