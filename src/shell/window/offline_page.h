#pragma once

#include <glib.h>

#include <string>
#include <string_view>

namespace velto::shell {

// The page shown when a window's site cannot be reached is loaded under an
// address of its own: no page script, no bridge and no saved "last page"
// ever takes it for the site.
inline constexpr std::string_view kOfflinePageScheme = "velto-offline";
inline constexpr std::string_view kOfflinePageAddress = "velto-offline://localhost/";

// Whether a failed load means the network or the site did not answer (no
// name, refused, timed out, unreachable), as opposed to a page the server
// refused, a cancelled load or a certificate problem.
bool is_unreachable_error(const GError* error);

struct OfflinePageText {
  std::string app_name;    // the heading: the app's product name
  std::string site_name;   // the host the app could not reach
  std::string retry_url;   // where "Try Again", F5 and Ctrl+R go
  std::string icon_data_url;  // the app's icon as a data: URL, may be empty
};

// The page itself: the app's name and icon, one sentence, a "Try Again"
// button and a line that says when the next try is due.  It follows the
// light or dark appearance.  Native code updates it through
// `veltoOfflineStatus(seconds)`: 0 for "trying now", else the seconds left.
std::string offline_page_html(const OfflinePageText& text);

}  // namespace velto::shell
