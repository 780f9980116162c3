#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace velto::shell {

// The per-user data folder ($XDG_DATA_HOME).
std::expected<std::string, std::string> user_data_dir();

// The application data folder: the per-user data folder joined with a name.
std::expected<std::string, std::string> app_data_dir(std::string_view product_name);

// The application local data folder: the per-user data folder joined with the
// application identifier.  It holds the state files and the site storage.
std::expected<std::string, std::string> app_local_data_dir(std::string_view identifier);

// Creates a folder with all missing parents.
std::expected<void, std::string> make_dirs(const std::string& path);

// Makes the folder, and everything below it that is a folder or a plain
// file, the owner's alone (folders 0700, files without group and other
// rights), creating the folder when it is missing.  Symbolic links are never
// followed, so nothing outside the folder changes.
std::expected<void, std::string> make_private_tree(const std::string& path);

}  // namespace velto::shell
