#include "shell/paths.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>

namespace velto::shell {

std::expected<std::string, std::string> user_data_dir() {
  const char* dir = g_get_user_data_dir();
  if (dir == nullptr || *dir == '\0') return std::unexpected("no per-user data folder is known");
  return std::string(dir);
}

static std::expected<std::string, std::string> join_user_data(std::string_view name) {
  auto base = user_data_dir();
  if (!base) return base;
  g_autofree char* joined = g_build_filename(base->c_str(), std::string(name).c_str(), nullptr);
  return std::string(joined);
}

std::expected<std::string, std::string> app_data_dir(std::string_view product_name) {
  return join_user_data(product_name);
}

std::expected<std::string, std::string> app_local_data_dir(std::string_view identifier) {
  return join_user_data(identifier);
}

std::expected<std::string, std::string> home_dir() {
  const char* dir = g_get_home_dir();
  if (dir == nullptr || *dir == '\0') return std::unexpected("no home folder is known");
  return std::string(dir);
}

std::expected<std::string, std::string> user_download_dir() {
  const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (dir != nullptr && *dir != '\0') return std::string(dir);
  auto home = home_dir();
  if (!home) return home;
  g_autofree char* joined = g_build_filename(home->c_str(), "Downloads", nullptr);
  return std::string(joined);
}

std::expected<void, std::string> make_dirs(const std::string& path) {
  if (g_mkdir_with_parents(path.c_str(), 0700) != 0) return std::unexpected(std::strerror(errno));
  return {};
}

}  // namespace velto::shell
