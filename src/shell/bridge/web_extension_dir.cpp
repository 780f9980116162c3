#include "shell/bridge/web_extension_dir.h"

#include <glib.h>

namespace velto::shell {

namespace {

constexpr const char* kExtensionFile = "libvelto_web_extension.so";

bool holds_extension(const std::string& dir) {
  g_autofree char* path = g_build_filename(dir.c_str(), kExtensionFile, nullptr);
  return g_file_test(path, G_FILE_TEST_IS_REGULAR);
}

}  // namespace

std::optional<std::string> find_web_extension_dir() {
  g_autofree char* exe = g_file_read_link("/proc/self/exe", nullptr);
  if (exe != nullptr) {
    g_autofree char* bin = g_path_get_dirname(exe);
    g_autofree char* installed =
        g_build_filename(bin, "..", "lib", "velto", "web-extensions", nullptr);
    g_autofree char* canonical = g_canonicalize_filename(installed, nullptr);
    if (holds_extension(canonical)) return std::string(canonical);
  }
#ifdef VELTO_BUILD_WEB_EXTENSION_DIR
  if (holds_extension(VELTO_BUILD_WEB_EXTENSION_DIR)) return std::string(VELTO_BUILD_WEB_EXTENSION_DIR);
#endif
  return std::nullopt;
}

}  // namespace velto::shell
