#include "shell/desktop/window_state_service.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include "shell/paths.h"
#include "shell/window/window.h"

namespace velto::shell {

namespace {

std::string state_file_path(const std::string& folder) {
  g_autofree char* path =
      g_build_filename(folder.c_str(), std::string(kWindowStateFileName).c_str(), nullptr);
  return path;
}

// A remembered position is used only while some monitor still shows part of
// the window; otherwise the window manager places it.
bool on_a_connected_monitor(GtkWindow* window, int x, int y, int width, int height) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    GdkRectangle area;
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    const bool overlaps = x < area.x + area.width && x + std::max(width, 1) > area.x &&
                          y < area.y + area.height && y + std::max(height, 1) > area.y;
    if (overlaps) return true;
  }
  return false;
}

// The work area (logical pixels) of the monitor a remembered position lies
// on, or of the nearest one.
GdkRectangle work_area_near(GtkWindow* window, int x, int y) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
  GdkRectangle area{0, 0, 0, 0};
  if (monitor != nullptr) gdk_monitor_get_workarea(monitor, &area);
  return area;
}

}  // namespace

WindowStateService::WindowStateService(std::uint32_t restore_flags)
    : restore_flags_(restore_flags) {}

void WindowStateService::set_folder(std::string folder) { folder_ = std::move(folder); }

void WindowStateService::load_once() {
  if (loaded_ || !folder_) return;
  loaded_ = true;
  g_autofree char* text = nullptr;
  gsize size = 0;
  if (g_file_get_contents(state_file_path(*folder_).c_str(), &text, &size, nullptr)) {
    states_ = parse_window_states(std::string_view(text, size));
  }
}

void WindowStateService::restore(Window& window) {
  load_once();
  auto it = states_.find(window.label());
  if (it == states_.end()) return;
  const WindowState& s = it->second;
  GtkWindow* gtk = window.gtk_window();
  const int scale = std::max(1, gtk_widget_get_scale_factor(GTK_WIDGET(gtk)));
  const GdkRectangle area = work_area_near(gtk, (s.maximized ? s.prev_x : s.x) / scale,
                                           (s.maximized ? s.prev_y : s.y) / scale);
  if (auto fits = check_restored_size(s.width, s.height, scale, area.width, area.height); !fits) {
    // A damaged or stale record: the window starts as configured and the
    // record is written anew from it.
    g_printerr("[Velto] Ignoring the saved state of window '%s': %s\n", window.label().c_str(),
               fits.error().c_str());
    states_.erase(it);
    return;
  }
  const int width = static_cast<int>(s.width) / scale;
  const int height = static_cast<int>(s.height) / scale;
  if ((restore_flags_ & kStateDecorations) != 0) gtk_window_set_decorated(gtk, s.decorated);
  if ((restore_flags_ & kStateSize) != 0 && width > 0 && height > 0) {
    gtk_window_set_default_size(gtk, width, height);
    gtk_window_resize(gtk, width, height);
  }
  if ((restore_flags_ & kStatePosition) != 0) {
    // A maximized window goes back to where it was before it was maximized,
    // so un-maximizing it later lands it in the right place.
    const int x = (s.maximized ? s.prev_x : s.x) / scale;
    const int y = (s.maximized ? s.prev_y : s.y) / scale;
    if (on_a_connected_monitor(gtk, x, y, width, height)) gtk_window_move(gtk, x, y);
  }
  if ((restore_flags_ & kStateMaximized) != 0 && s.maximized) gtk_window_maximize(gtk);
  if ((restore_flags_ & kStateFullscreen) != 0) {
    if (s.fullscreen) gtk_window_fullscreen(gtk); else gtk_window_unfullscreen(gtk);
  }
  if ((restore_flags_ & kStateVisible) != 0 && s.visible) gtk_widget_show(GTK_WIDGET(gtk));
}

void WindowStateService::track(const Window& window, std::uint32_t flags) {
  load_once();
  GtkWindow* gtk = window.gtk_window();
  const int scale = std::max(1, gtk_widget_get_scale_factor(GTK_WIDGET(gtk)));
  WindowState& s = states_[window.label()];
  if ((flags & kStateMaximized) != 0) s.maximized = window.maximized_state();
  if ((flags & kStateFullscreen) != 0) s.fullscreen = window.fullscreen_state();
  if ((flags & kStateVisible) != 0) s.visible = gtk_widget_get_visible(GTK_WIDGET(gtk));
  if ((flags & kStateDecorations) != 0) s.decorated = gtk_window_get_decorated(gtk);
  int x = 0, y = 0, width = 0, height = 0;
  gtk_window_get_position(gtk, &x, &y);
  // GTK measures a window by its content, without title bar and frame: the
  // page's own size (once a shown tab strip is taken off), the same measure
  // the window is restored with.
  gtk_window_get_size(gtk, &width, &height);
  height -= window.tab_strip_height();
  // A fullscreen window says nothing of its normal geometry.
  if (window.fullscreen_state()) return;
  const bool position = (flags & kStatePosition) != 0;
  if (window.maximized_state()) {
    if (position) {
      s.x = x * scale;
      s.y = y * scale;
    }
    return;  // keep the normal size and the position before maximizing
  }
  if ((flags & kStateSize) != 0) {
    s.width = static_cast<std::uint32_t>(std::max(width, 0) * scale);
    s.height = static_cast<std::uint32_t>(std::max(height, 0) * scale);
  }
  if (position) {
    s.x = x * scale;
    s.y = y * scale;
    s.prev_x = s.x;
    s.prev_y = s.y;
  }
}

std::expected<void, std::string> WindowStateService::save(const std::vector<Window*>& windows,
                                                          std::uint32_t flags) {
  for (const Window* window : windows) track(*window, flags);
  return save();
}

std::expected<void, std::string> WindowStateService::save() {
  if (!folder_) return std::unexpected("the application data folder is unknown");
  load_once();
  if (auto made = make_dirs(*folder_); !made) return made;
  const std::string text = serialize_window_states(states_);
  g_autoptr(GError) error = nullptr;
  // Written to a temporary file and renamed over the old one, so a crash or
  // a full disk never leaves a half-written file behind.
  if (!g_file_set_contents_full(state_file_path(*folder_).c_str(), text.c_str(),
                                static_cast<gssize>(text.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0600, &error)) {
    return std::unexpected(error->message);
  }
  return {};
}

}  // namespace velto::shell
