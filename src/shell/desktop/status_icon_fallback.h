#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "shell/desktop/tray_event.h"
#include "shell/gobject_ptr.h"
#include "shell/image.h"

namespace velto::shell {

// The tray icon for desktops without a StatusNotifier host: an icon in the
// older system tray (XEmbed), with its menu popped up by a right click.
class StatusIconFallback {
 public:
  StatusIconFallback(const std::string& title, const Image& icon,
                     const std::vector<TrayMenuEntry>& entries, TrayMenuHandler on_choice,
                     TrayEventHandler on_event);
  StatusIconFallback(const StatusIconFallback&) = delete;
  StatusIconFallback& operator=(const StatusIconFallback&) = delete;
  ~StatusIconFallback();

  void set_visible(bool visible);
  // The old tray has no room for text beside the icon: the label goes into
  // the tooltip.
  void set_label(const std::string& label);

 private:
  void update_tooltip();

  std::string title_;
  std::string label_;
  GObjectPtr<GObject> status_icon_;  // a GtkStatusIcon
  std::vector<gulong> handlers_;
  GObjectPtr<GtkWidget> menu_;
  TrayMenuHandler on_choice_;
  TrayEventHandler on_event_;
};

}  // namespace velto::shell
