#include "shell/desktop/status_icon_fallback.h"

#include "shell/signal.h"

// GtkStatusIcon is deprecated because the XEmbed tray is; it is still the
// only way to reach that tray, which is exactly what this fallback is for.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace velto::shell {

namespace {

TrayEvent::Button button_of(guint button) {
  switch (button) {
    case 2: return TrayEvent::Button::Middle;
    case 3: return TrayEvent::Button::Right;
    default: return TrayEvent::Button::Left;
  }
}

}  // namespace

StatusIconFallback::StatusIconFallback(const std::string& title, const Image& icon,
                                       const std::vector<TrayMenuEntry>& entries,
                                       TrayMenuHandler on_choice, TrayEventHandler on_event)
    : title_(title), on_choice_(std::move(on_choice)), on_event_(std::move(on_event)) {
  GtkStatusIcon* status_icon =
      icon ? gtk_status_icon_new_from_pixbuf(icon.get()) : gtk_status_icon_new();
  status_icon_ = GObjectPtr<GObject>::adopt(G_OBJECT(status_icon));
  gtk_status_icon_set_title(status_icon, title_.c_str());
  gtk_status_icon_set_name(status_icon, title_.c_str());
  update_tooltip();

  menu_ = GObjectPtr<GtkWidget>::sink(gtk_menu_new());
  for (const TrayMenuEntry& entry : entries) {
    GtkWidget* item = gtk_menu_item_new_with_label(entry.label.c_str());
    connect_signal<void(GtkMenuItem*)>(item, "activate", [this, id = entry.id](GtkMenuItem*) {
      if (on_choice_) on_choice_(id);
    });
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_.get()), item);
  }
  gtk_widget_show_all(menu_.get());

  handlers_.push_back(connect_signal<gboolean(GtkStatusIcon*, GdkEventButton*)>(
      status_icon, "button-press-event", [this](GtkStatusIcon*, GdkEventButton* event) {
        if (on_event_) {
          const bool twice = event->type == GDK_2BUTTON_PRESS;
          on_event_(TrayEvent{twice ? TrayEvent::Kind::DoubleClick : TrayEvent::Kind::Click,
                              button_of(event->button), TrayEvent::ButtonState::Down});
        }
        // A right press falls through to GTK, which asks for the menu.
        return event->button == 3 ? FALSE : TRUE;
      }));
  // Placed by the icon itself: the tray's window is not one of ours, and
  // popping up at the pointer from its event confuses GDK.
  handlers_.push_back(connect_signal<void(GtkStatusIcon*, guint, guint)>(
      status_icon, "popup-menu", [this](GtkStatusIcon* icon, guint button, guint time) {
        gtk_menu_popup(GTK_MENU(menu_.get()), nullptr, nullptr, gtk_status_icon_position_menu,
                       icon, button, time);
      }));
  handlers_.push_back(connect_signal<gboolean(GtkStatusIcon*, GdkEventButton*)>(
      status_icon, "button-release-event", [this](GtkStatusIcon*, GdkEventButton* event) {
        if (on_event_) {
          on_event_(TrayEvent{TrayEvent::Kind::Click, button_of(event->button),
                              TrayEvent::ButtonState::Up});
        }
        return TRUE;
      }));
}

StatusIconFallback::~StatusIconFallback() {
  // Both may outlive this object (GTK holds them while shown): cut them off.
  for (gulong handler : handlers_) g_signal_handler_disconnect(status_icon_.get(), handler);
  gtk_status_icon_set_visible(GTK_STATUS_ICON(status_icon_.get()), FALSE);
  gtk_widget_destroy(menu_.get());
}

void StatusIconFallback::set_visible(bool visible) {
  gtk_status_icon_set_visible(GTK_STATUS_ICON(status_icon_.get()), visible);
}

void StatusIconFallback::set_label(const std::string& label) {
  label_ = label;
  update_tooltip();
}

void StatusIconFallback::update_tooltip() {
  const std::string tooltip = label_.empty() ? title_ : title_ + " (" + label_ + ")";
  gtk_status_icon_set_tooltip_text(GTK_STATUS_ICON(status_icon_.get()), tooltip.c_str());
}

}  // namespace velto::shell

G_GNUC_END_IGNORE_DEPRECATIONS
