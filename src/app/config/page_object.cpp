#include "app/config/page_object.h"

#include "app/config/json_text.h"
#include "app/config/window_fields.h"

namespace velto {

std::string window_config_json(const WindowConfig& w) {
  // The parser's field table is the one list of window fields: the page
  // sees them under the same keys and in the same order.
  std::string out = "{";
  for (const auto& field : window_fields()) {
    if (out.size() > 1) out += ',';
    append_json_string(out, field.name);
    out += ':';
    field.encode(w, out);
  }
  out += '}';
  return out;
}

std::string page_object_text(const WindowConfig& window) {
  // Writing cannot fail for a parsed config (every value is finite and every
  // string valid UTF-8), so the "{}" fallback never has to be taken here.
  return "window.veltoConfig = " + window_config_json(window);
}

}  // namespace velto
