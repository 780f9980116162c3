/*
 * Wraps GdkPixbuf images in owned Image references: from a file, with its read error becoming the
 * error text, or the widest of the app's default icons.
 */
#include "shell/image.h"

#include <gtk/gtk.h>

namespace velto::shell {

std::expected<Image, std::string> load_image_file(const std::string& path) {
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &error);
  if (pixbuf == nullptr) {
    std::string message = error ? error->message : "the image could not be read";
    g_clear_error(&error);
    return std::unexpected(message);
  }
  return Image::adopt(pixbuf);
}

Image default_window_icon() {
  GList* icons = gtk_window_get_default_icon_list();
  GdkPixbuf* largest = nullptr;
  for (GList* it = icons; it != nullptr; it = it->next) {
    auto* icon = static_cast<GdkPixbuf*>(it->data);
    if (largest == nullptr || gdk_pixbuf_get_width(icon) > gdk_pixbuf_get_width(largest)) {
      largest = icon;
    }
  }
  // Takes its own reference before the list is freed; with no icon set, the null pick gives an
  // empty Image.
  Image result = Image::ref(largest);
  g_list_free(icons);
  return result;
}

}  // namespace velto::shell
