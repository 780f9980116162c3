#pragma once

#include <string>

#include "shell/app.h"

namespace velto {

// The hooks for files a window's webview downloads itself: the destination
// is the download folder under a free, clean name, and the page hears the end.
// The name a webview download is saved under, before cleaning: the final
// component of WebKit's proposal, else the last segment of the URL's path as
// written (still percent-encoded), else "download".
std::string webview_download_name(const std::string& proposed, const std::string& address);

shell::DownloadHooks make_download_hooks(shell::App& app, const std::string& label);

}  // namespace velto
