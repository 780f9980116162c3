#pragma once

#include <gio/gio.h>

#include <expected>
#include <string>

namespace velto::util {

// The bytes of a resource compiled into the program, or why they cannot be
// had ("not found" when the bundle is missing).  The caller owns the bytes.
std::expected<GBytes*, std::string> read_embedded_bytes(GResource* resources,
                                                        const std::string& path);

// The same, as text.
std::expected<std::string, std::string> read_embedded_text(GResource* resources,
                                                           const std::string& path);

}  // namespace velto::util
