#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace velto {

using FolderLookup = std::function<std::expected<std::string, std::string>()>;

// The folder downloads go to, created with its missing parents: the user's
// download folder when nothing is configured, a folder below home for "~" and
// "~/path", or the configured absolute path.
std::expected<std::string, std::string> resolve_download_dir(std::string_view configured,
                                                             const FolderLookup& user_download_dir,
                                                             const FolderLookup& home_dir);

}  // namespace velto
