#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>

namespace velto::shell {

// The icon as the status notifier item protocol carries it (a(iiay)): one
// ARGB32 image per panel size, bytes in network order, the aspect ratio kept.
// No icon gives an empty list.  The result is floating.
GVariant* tray_icon_pixmaps(GdkPixbuf* icon);

}  // namespace velto::shell
