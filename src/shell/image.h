#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <expected>
#include <string>

#include "shell/gobject_ptr.h"

namespace velto::shell {

using Image = GObjectPtr<GdkPixbuf>;

// Reads a PNG, JPEG, SVG or any other format GdkPixbuf knows.
std::expected<Image, std::string> load_image_file(const std::string& path);

// The icon every window of the app shows (the largest one set); empty when
// the app has none.
Image default_window_icon();

}  // namespace velto::shell
