#include "shell/desktop/tray_icon_pixmaps.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "shell/image.h"

namespace velto::shell {

namespace {

// Panels pick the size that fits them; these cover the usual panel heights
// without sending a large image over the bus.
constexpr int kPixmapSizes[] = {16, 22, 24, 32, 48, 64};

}  // namespace

GVariant* tray_icon_pixmaps(GdkPixbuf* icon) {
  GVariantBuilder pixmaps;
  g_variant_builder_init(&pixmaps, G_VARIANT_TYPE("a(iiay)"));
  if (icon != nullptr) {
    auto rgba = Image::adopt(gdk_pixbuf_add_alpha(icon, FALSE, 0, 0, 0));
    const int source_width = gdk_pixbuf_get_width(rgba.get());
    const int source_height = gdk_pixbuf_get_height(rgba.get());
    for (int size : kPixmapSizes) {
      const int width = source_width >= source_height ? size : size * source_width / source_height;
      const int height = source_height >= source_width ? size : size * source_height / source_width;
      auto scaled = Image::adopt(gdk_pixbuf_scale_simple(rgba.get(), std::max(width, 1),
                                                         std::max(height, 1), GDK_INTERP_BILINEAR));
      if (!scaled) continue;
      const int w = gdk_pixbuf_get_width(scaled.get());
      const int h = gdk_pixbuf_get_height(scaled.get());
      const int stride = gdk_pixbuf_get_rowstride(scaled.get());
      const guchar* pixels = gdk_pixbuf_read_pixels(scaled.get());
      // One buffer per image: a variant per byte would keep tens of
      // thousands of small objects alive for as long as the icon is shown.
      std::vector<guchar> argb;
      argb.reserve(static_cast<std::size_t>(w) * h * 4);
      for (int y = 0; y < h; ++y) {
        const guchar* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
          const guchar* p = row + x * 4;
          argb.insert(argb.end(), {p[3], p[0], p[1], p[2]});
        }
      }
      g_variant_builder_add(&pixmaps, "(ii@ay)", w, h,
                            g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(),
                                                      argb.size(), sizeof(guchar)));
    }
  }
  return g_variant_builder_end(&pixmaps);
}

}  // namespace velto::shell
