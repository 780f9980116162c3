/*
 * Returns the first name of GLib's language list, or none when the list is empty or starts with an
 * empty name.
 */
#include "shell/desktop/preferred_language.h"

#include <glib.h>

namespace velto::shell {

std::optional<std::string> first_preferred_language() {
  const gchar* const* names = g_get_language_names();
  if (names == nullptr || names[0] == nullptr || names[0][0] == '\0') return std::nullopt;
  return std::string(names[0]);
}

}  // namespace velto::shell
