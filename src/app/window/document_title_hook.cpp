#include "app/window/document_title_hook.h"

#include <glib.h>

#include "shell/window/window.h"

namespace velto {

bool is_blank_title(const std::string& text) {
  if (!g_utf8_validate(text.c_str(), static_cast<gssize>(text.size()), nullptr)) return false;
  for (const char* p = text.c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    // GLib leaves out the vertical tab and next-line controls.
    if (!g_unichar_isspace(c) && c != 0x0B && c != 0x85) return false;
  }
  return true;
}

shell::TitleHook make_document_title_hook() {
  return [](shell::Window& window, const std::string& title) {
    if (is_blank_title(title)) return;
    // Set as received: the page chose its spacing.  Setting a title cannot
    // fail here, so there is nothing to report.
    window.set_title(title);
  };
}

}  // namespace velto
