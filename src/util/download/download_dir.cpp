/*
 * Turns the configured download setting into an absolute folder and creates it with any missing
 * parents. An empty setting uses the first lookup, "~" or "~/..." joins the rest onto the second
 * lookup's home folder, and anything else must already be absolute. Lookup and creation failures
 * come back as error text, and nothing is created before the path passes its checks.
 */
#include "util/download/download_dir.h"

#include <filesystem>
#include <system_error>

namespace velto {

namespace {

// Puts exactly one slash between the parts: join("/home/a/", "x") and join("/home/a", "x") both
// give "/home/a/x".
std::string join(const std::string& folder, std::string_view rest) {
  if (rest.empty()) return folder;
  if (!folder.empty() && folder.back() == '/') return folder + std::string(rest);
  return folder + "/" + std::string(rest);
}

std::expected<std::string, std::string> create(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    return std::unexpected("Cannot create download directory " + folder + ": " + error.message());
  }
  return folder;
}

}  // namespace

std::expected<std::string, std::string> resolve_download_dir(std::string_view configured,
                                                             const FolderLookup& user_download_dir,
                                                             const FolderLookup& home_dir) {
  if (configured.empty()) {
    auto folder = user_download_dir();
    if (!folder) return std::unexpected(folder.error());
    return create(*folder);
  }
  std::string candidate;
  if (configured == "~" || configured.starts_with("~/")) {
    auto home = home_dir();
    if (!home) return std::unexpected(home.error());
    // For "~" the rest is empty, so the home folder itself is used; for "~/dl" the rest is "dl".
    const std::string_view rest = configured.size() > 2 ? configured.substr(2) : std::string_view{};
    if (rest.starts_with('/')) {
      return std::unexpected("Download directory after ~/ must be relative to the home directory");
    }
    candidate = join(*home, rest);
  } else {
    candidate = std::string(configured);
  }
  // A home lookup that yields a relative path also fails here, because the check runs on the
  // joined result.
  if (!candidate.starts_with('/') || candidate.find('\0') != std::string::npos) {
    return std::unexpected("Download directory must be an absolute path or ~/path");
  }
  return create(candidate);
}

}  // namespace velto
