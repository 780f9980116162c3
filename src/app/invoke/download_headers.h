#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "url/url.h"

namespace velto {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// The page's address when it has the origin of the page the window shows
// (and that page is http or https); a page cannot name another site as the
// referrer of its download.
std::optional<url::Url> trusted_page_url(const std::optional<std::string>& page_url,
                                         const std::optional<std::string>& current_url);

// The Referer for a request to `target` from `referrer`, by the
// strict-origin-when-cross-origin rule: the whole address (without
// credentials and fragment) to the same origin, the origin alone elsewhere,
// nothing from https down to http.
std::optional<std::string> referrer_for(const std::optional<std::string>& referrer,
                                        const url::Url& target);

// Cookie, User-Agent and Referer, in that order, each only when present and
// valid as a header value.
HeaderList build_download_headers(const std::optional<std::string>& cookie,
                                  const std::optional<std::string>& user_agent,
                                  const std::optional<std::string>& referrer,
                                  const url::Url& target);

}  // namespace velto
