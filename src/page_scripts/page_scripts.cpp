#include "page_scripts/page_scripts.h"

#include <gio/gio.h>

extern "C" GResource* velto_page_scripts_get_resource(void);

namespace velto::page_scripts {

std::optional<std::string> text(std::string_view file_name) {
  std::string path = "/app/velto/page_scripts/";
  path.append(file_name);
  GBytes* bytes = g_resource_lookup_data(velto_page_scripts_get_resource(), path.c_str(),
                                         G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  if (bytes == nullptr) return std::nullopt;
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string result(data, size);
  g_bytes_unref(bytes);
  return result;
}

}  // namespace velto::page_scripts
