#include "shell/bridge/web_extension_dir.h"

#include <glib.h>

namespace velto::shell {

namespace {

constexpr const char* kExtensionFile = "libvelto_web_extension.so";

bool holds_extension(const char* dir) {
  g_autofree char* path = g_build_filename(dir, kExtensionFile, nullptr);
  return g_file_test(path, G_FILE_TEST_IS_REGULAR);
}

}  // namespace

std::optional<std::string> find_web_extension_dir(std::string_view installed_relative) {
  // The link resolves to the real binary, so a symlink in PATH still finds
  // the folders installed beside the binary itself.
  g_autofree char* exe = g_file_read_link("/proc/self/exe", nullptr);
  if (exe == nullptr) return std::nullopt;
  g_autofree char* bin = g_path_get_dirname(exe);
  const std::string installed(installed_relative);
  for (const char* relative : {installed.c_str(), "web-extensions"}) {
    if (*relative == '\0') continue;
    g_autofree char* joined = g_build_filename(bin, relative, nullptr);
    g_autofree char* canonical = g_canonicalize_filename(joined, nullptr);
    if (holds_extension(canonical)) return std::string(canonical);
  }
  return std::nullopt;
}

}  // namespace velto::shell
