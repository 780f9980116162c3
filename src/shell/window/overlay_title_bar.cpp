#include "shell/window/overlay_title_bar.h"

#include "shell/gobject_ptr.h"
#include "shell/signal.h"

namespace velto::shell {

namespace {

constexpr const char* kStyleClass = "velto-overlay-title-bar";

// No background of its own, so the page shows through; the window buttons
// get a light disc each, so they stay visible on dark and light pages alike.
constexpr const char* kCss =
    "headerbar.velto-overlay-title-bar {"
    "  background: none; border: none; box-shadow: none;"
    "  min-height: 0; padding: 3px 6px; margin: 0; }"
    "headerbar.velto-overlay-title-bar button.titlebutton {"
    "  min-height: 18px; min-width: 18px; padding: 2px; margin: 0 1px;"
    "  border-radius: 50%; border: none; box-shadow: none;"
    "  background: rgba(255, 255, 255, 0.6); }"
    "headerbar.velto-overlay-title-bar button.titlebutton:hover {"
    "  background: rgba(255, 255, 255, 0.9); }";

void style_once() {
  static GtkCssProvider* provider = [] {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, kCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    return css;  // lives as long as the process, like the screen it styles
  }();
  (void)provider;
}

gboolean on_bar_pressed(GtkWindow* window, GdkEventButton* event) {
  if (event->button == GDK_BUTTON_PRIMARY && event->type == GDK_BUTTON_PRESS) {
    gtk_window_begin_move_drag(window, static_cast<int>(event->button),
                               static_cast<int>(event->x_root), static_cast<int>(event->y_root),
                               event->time);
    return TRUE;
  }
  if (event->button == GDK_BUTTON_PRIMARY && event->type == GDK_2BUTTON_PRESS) {
    if (!gtk_window_get_resizable(window)) return TRUE;
    if (gtk_window_is_maximized(window)) gtk_window_unmaximize(window);
    else gtk_window_maximize(window);
    return TRUE;
  }
  if (event->button == GDK_BUTTON_SECONDARY && event->type == GDK_BUTTON_PRESS) {
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
    if (native != nullptr) {
      gdk_window_show_window_menu(native, reinterpret_cast<GdkEvent*>(event));
    }
    return TRUE;
  }
  return FALSE;
}

}  // namespace

GtkHeaderBar* add_page_under_overlay_title_bar(GtkWindow* window, GtkWidget* page) {
  style_once();

  // An empty title-bar widget keeps the window's client-side frame (edges to
  // resize by) while taking no room: the page starts at the top edge.
  GtkWidget* no_title_bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_window_set_titlebar(window, no_title_bar);

  auto* bar = GTK_HEADER_BAR(gtk_header_bar_new());
  gtk_header_bar_set_show_close_button(bar, TRUE);
  gtk_header_bar_set_custom_title(bar, gtk_label_new(""));
  gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(bar)), kStyleClass);

  // The bar draws nothing and has no input window of its own: the event box
  // gives it one, so presses between the buttons reach us.
  GtkWidget* grip = gtk_event_box_new();
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(grip), FALSE);
  gtk_container_add(GTK_CONTAINER(grip), GTK_WIDGET(bar));
  gtk_widget_set_valign(grip, GTK_ALIGN_START);
  connect_signal<gboolean(GtkWidget*, GdkEventButton*)>(
      grip, "button-press-event",
      [window](GtkWidget*, GdkEventButton* event) { return on_bar_pressed(window, event); });

  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), page);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), grip);
  gtk_container_add(GTK_CONTAINER(window), overlay);
  gtk_widget_show_all(overlay);

  // A fullscreen page (a video, a presentation) has the whole screen.
  connect_signal<gboolean(GtkWidget*, GdkEventWindowState*)>(
      window, "window-state-event", [grip](GtkWidget*, GdkEventWindowState* event) {
        const bool fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
        gtk_widget_set_visible(grip, !fullscreen);
        return FALSE;
      });
  return bar;
}

}  // namespace velto::shell
