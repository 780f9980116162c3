/*
 * Checks tray_icon_pixmaps, which turns a GdkPixbuf into a GVariant list of (width, height, bytes)
 * entries at several sizes. pixmaps_of unpacks that list into plain structs so the tests can
 * compare dimensions and every byte. filled makes single-colour icons so that scaled pixels have
 * known values.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "shell/desktop/tray_icon_pixmaps.h"
#include "shell/image.h"

namespace velto::shell {
namespace {

// One unpacked entry; bytes holds four bytes per pixel, width*height*4 in all.
struct Pixmap {
  int width;
  int height;
  std::vector<guchar> bytes;
};

std::vector<Pixmap> pixmaps_of(GdkPixbuf* icon) {
  // ref_sink takes ownership of a possibly floating result, so the unref at the end frees it.
  GVariant* list = g_variant_ref_sink(tray_icon_pixmaps(icon));
  std::vector<Pixmap> result;
  GVariantIter iter;
  g_variant_iter_init(&iter, list);
  gint32 width = 0;
  gint32 height = 0;
  GVariant* data = nullptr;
  // The @ay format hands back each byte array as a new GVariant reference, which is dropped after
  // the bytes are copied.
  while (g_variant_iter_next(&iter, "(ii@ay)", &width, &height, &data)) {
    gsize size = 0;
    // Element size 1 because the array holds bytes; size receives the element count.
    auto* bytes = static_cast<const guchar*>(g_variant_get_fixed_array(data, &size, 1));
    result.push_back({width, height, std::vector<guchar>(bytes, bytes + size)});
    g_variant_unref(data);
  }
  g_variant_unref(list);
  return result;
}

// One colour all over, so scaling keeps every pixel exactly.
Image filled(bool with_alpha, int width, int height, guint32 rgba) {
  // An 8-bit-per-sample RGB pixbuf, with or without an alpha channel.
  auto image = Image::adopt(gdk_pixbuf_new(GDK_COLORSPACE_RGB, with_alpha, 8, width, height));
  // gdk_pixbuf_fill takes 0xRRGGBBAA; without an alpha channel the alpha byte is unused.
  gdk_pixbuf_fill(image.get(), rgba);
  return image;
}

TEST(TrayIconPixmaps, EverySizeIsArgbInNetworkOrderWithTheShapeKept) {
  struct Case {
    bool with_alpha;
    guint32 rgba;
    std::array<guchar, 4> argb;
  };
  // For 0x0a141eff the input is red 0a, green 14, blue 1e, alpha ff, and every output pixel is ff
  // 0a 14 1e, alpha first. An icon without alpha comes out opaque, and full transparency stays all
  // zeros.
  for (const Case& c : {Case{false, 0x0a141eff, {0xff, 0x0a, 0x14, 0x1e}},
                        Case{true, 0x326496ff, {0xff, 0x32, 0x64, 0x96}},
                        Case{true, 0x00000000, {0x00, 0x00, 0x00, 0x00}}}) {
    // 80x40 is twice as wide as tall, so every size must keep the 2:1 shape.
    auto icon = filled(c.with_alpha, 80, 40, c.rgba);
    const auto pixmaps = pixmaps_of(icon.get());
    ASSERT_EQ(pixmaps.size(), 6u);
    for (const Pixmap& p : pixmaps) {
      EXPECT_EQ(p.width, 2 * p.height) << p.width;
      ASSERT_EQ(p.bytes.size(), static_cast<std::size_t>(p.width * p.height * 4));
      for (std::size_t i = 0; i < p.bytes.size(); ++i) {
        ASSERT_EQ(p.bytes[i], c.argb[i % 4]) << "byte " << i << " of the " << p.width << " image";
      }
    }
    // Six sizes, smallest first, from 16 wide up to 64 wide.
    EXPECT_EQ(pixmaps.front().width, 16);
    EXPECT_EQ(pixmaps.back().width, 64);
  }
}

TEST(TrayIconPixmaps, NoIconGivesAnEmptyList) {
  // A null icon yields an empty list, not a failure.
  EXPECT_TRUE(pixmaps_of(nullptr).empty());
}

}  // namespace
}  // namespace velto::shell
