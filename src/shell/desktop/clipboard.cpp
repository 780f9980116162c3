#include "shell/desktop/clipboard.h"

#include <gtk/gtk.h>

namespace velto::shell {

std::expected<void, std::string> copy_text_to_clipboard(std::string_view text) {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return std::unexpected("there is no display");
  GtkClipboard* clipboard = gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD);
  if (clipboard == nullptr) return std::unexpected("the clipboard is not available");
  gtk_clipboard_set_text(clipboard, text.data(), static_cast<gint>(text.size()));
  // Hands the text to a clipboard manager, where there is one, so it
  // outlives the app.
  gtk_clipboard_store(clipboard);
  return {};
}

}  // namespace velto::shell
