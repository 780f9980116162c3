/*
 * Looks up page scripts by file name in the resource bundle compiled into the program.
 */
#include "page_scripts/page_scripts.h"

#include <gio/gio.h>

#include "util/resources/embedded_resource.h"

extern "C" GResource* velto_page_scripts_get_resource(void);

namespace velto::page_scripts {

// The name is appended to a fixed folder, so "event.js" is read from
// /app/velto/page_scripts/event.js; a failed read gives nothing.
std::optional<std::string> text(std::string_view file_name) {
  std::string path = "/app/velto/page_scripts/";
  path.append(file_name);
  auto read = util::read_embedded_text(velto_page_scripts_get_resource(), path);
  if (!read) return std::nullopt;
  return std::move(*read);
}

}  // namespace velto::page_scripts
