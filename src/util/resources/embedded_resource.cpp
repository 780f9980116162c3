/*
 * Fetches resources from a GResource bundle, either as GBytes or as a std::string copy. A null
 * bundle reports "not found" without a lookup, and a failed lookup reports GLib's error message.
 */
#include "util/resources/embedded_resource.h"

namespace velto::util {

std::expected<GBytes*, std::string> read_embedded_bytes(GResource* resources,
                                                        const std::string& path) {
  if (resources == nullptr) return std::unexpected("not found");
  g_autoptr(GError) error = nullptr;
  GBytes* bytes =
      g_resource_lookup_data(resources, path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, &error);
  if (bytes == nullptr) return std::unexpected(error ? error->message : "not found");
  return bytes;
}

std::expected<std::string, std::string> read_embedded_text(GResource* resources,
                                                           const std::string& path) {
  auto read = read_embedded_bytes(resources, path);
  if (!read) return std::unexpected(read.error());
  // g_autoptr takes the returned reference and unrefs it once the copy is made, so the text
  // version hands out no GBytes.
  g_autoptr(GBytes) bytes = *read;
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  return std::string(data, size);
}

}  // namespace velto::util
