#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "url/url.h"

namespace velto::url {

// Checks a capability URL pattern of the form scheme "://" host [":" port] path, where
// the scheme and host are literal (a ':' inside the host is written "\:", as in
// "http://[\:\:1]:8080/*") and the path is "/*" or a literal path that may end in "*".
// The error text says what is wrong and where.
std::expected<void, std::string> validate_pattern(std::string_view pattern);

// True when the URL's scheme, host, port and path fit the pattern. The URL's
// credentials, query and fragment play no part. False for invalid patterns.
bool pattern_matches(std::string_view pattern, const Url& url);

// The pattern that matches every address on the URL's origin: scheme, "://", the host
// with each ':' written "\:", ":" and the port when the URL names a non-default
// one, and "/*". Only literal http and https origins with a host qualify; the errors
// are "Remote IPC requires a hostname" and "Remote IPC requires a literal HTTP or
// HTTPS origin".
std::expected<std::string, std::string> origin_pattern(const Url& url);

}  // namespace velto::url
