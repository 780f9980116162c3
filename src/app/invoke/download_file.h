#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "url/url.h"

namespace velto {

// The page's record for one download.
struct DownloadFileParams {
  std::string url;
  std::string filename;
  std::optional<std::string> language;
  std::optional<std::string> user_agent;
  std::optional<std::string> page_url;
};

using CookieHeaderLookup =
    std::function<void(const url::Url& target, std::function<void(std::optional<std::string>)>)>;

// What a download needs of the window that asked for it.
struct DownloadPage {
  std::function<void(const std::string& message)> toast;
  std::optional<std::string> current_url;
  CookieHeaderLookup cookie_header;
  std::function<std::expected<std::string, std::string>()> download_dir;
  // Bytes written so far and the expected total, when the server said.
  std::function<void(std::uint64_t written, std::optional<std::uint64_t> total)> progress;
};

inline constexpr int kMaxDownloadRedirects = 10;
inline constexpr int kMaxCreateAttempts = 100;

// Fetches the file with the page's cookies, user agent and referrer,
// following redirects by hand, and streams it into a new file with a free
// name in the download folder.  Toasts tell the page how it went; `done`
// hears the outcome once: the saved file's path, or the rejection text.
using DownloadDone = std::function<void(std::expected<std::string, std::string>)>;
void run_download(DownloadPage page, DownloadFileParams params, DownloadDone done);

}  // namespace velto
