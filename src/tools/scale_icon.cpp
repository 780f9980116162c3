// Build-time tool: scales an app's icon to the square sizes that desktops
// look up in the icon theme and in a window's icon list.
//
//   velto_scale_icon <icon.png> <out-dir> <size>...   writes <out-dir>/<size>.png
//
// A non-square icon is fitted inside the square and centred on transparency,
// so it is never stretched.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

GdkPixbuf* fit_square(GdkPixbuf* source, int size) {
  const int width = gdk_pixbuf_get_width(source);
  const int height = gdk_pixbuf_get_height(source);
  const double scale = static_cast<double>(size) / (width > height ? width : height);
  const int scaled_width = width >= height ? size : static_cast<int>(width * scale + 0.5);
  const int scaled_height = height >= width ? size : static_cast<int>(height * scale + 0.5);
  GdkPixbuf* canvas = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, size, size);
  gdk_pixbuf_fill(canvas, 0x00000000);
  gdk_pixbuf_composite(source, canvas, (size - scaled_width) / 2, (size - scaled_height) / 2,
                       scaled_width > 0 ? scaled_width : 1, scaled_height > 0 ? scaled_height : 1,
                       (size - scaled_width) / 2.0, (size - scaled_height) / 2.0, scale, scale,
                       GDK_INTERP_HYPER, 255);
  return canvas;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "[Velto] usage: velto_scale_icon <icon.png> <out-dir> <size>...\n");
    return 2;
  }
  GError* error = nullptr;
  GdkPixbuf* source = gdk_pixbuf_new_from_file(argv[1], &error);
  if (source == nullptr) {
    std::fprintf(stderr, "[Velto] %s: the icon could not be read: %s\n", argv[1],
                 error ? error->message : "unknown error");
    g_clear_error(&error);
    return 1;
  }
  int status = 0;
  for (int i = 3; i < argc; ++i) {
    char* end = nullptr;
    const long size = std::strtol(argv[i], &end, 10);
    if (end == argv[i] || *end != '\0' || size < 1 || size > 4096) {
      std::fprintf(stderr, "[Velto] not an icon size: %s\n", argv[i]);
      status = 2;
      continue;
    }
    GdkPixbuf* scaled = fit_square(source, static_cast<int>(size));
    const std::string out = std::string(argv[2]) + "/" + argv[i] + ".png";
    if (!gdk_pixbuf_save(scaled, out.c_str(), "png", &error, nullptr)) {
      std::fprintf(stderr, "[Velto] %s: %s\n", out.c_str(), error ? error->message : "not written");
      g_clear_error(&error);
      status = 1;
    }
    g_object_unref(scaled);
  }
  g_object_unref(source);
  return status;
}
