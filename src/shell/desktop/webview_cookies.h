#pragma once

#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "util/download/cookie_header.h"

namespace velto::shell {

class Window;

using CookiesDone = std::function<void(std::expected<std::vector<CookieRecord>, std::string>)>;

// The cookies the window's webview would send to this URL, in the store's order.
void webview_cookies_for_url(Window& window, const std::string& url, CookiesDone done);

// Every cookie in the window's store.
void webview_all_cookies(Window& window, CookiesDone done);

}  // namespace velto::shell
