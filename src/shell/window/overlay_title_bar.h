#pragma once

#include <gtk/gtk.h>

namespace velto::shell {

// A window whose page runs up to its top edge and still keeps its window
// buttons: a slim, transparent header bar floats over the page.  A press on
// the bar (outside its buttons) moves the window, a double click maximizes
// or restores it, a right click opens the window manager's menu, as on an
// ordinary title bar.  The bar steps aside while the window is fullscreen.
//
// Puts the page (any widget) and the bar into the window and returns the bar.
GtkHeaderBar* add_page_under_overlay_title_bar(GtkWindow* window, GtkWidget* page);

}  // namespace velto::shell
