#pragma once

#include <string>

#include "shell/app.h"

namespace velto {

// The hooks for files a window's webview downloads itself: the destination
// is the download folder under a free, clean name, and the page hears the end.
shell::DownloadHooks make_download_hooks(shell::App& app, const std::string& label);

}  // namespace velto
