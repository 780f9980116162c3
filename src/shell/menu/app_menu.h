#pragma once

#include <gtk/gtk.h>

#include <expected>
#include <memory>
#include <string>

#include "shell/gobject_ptr.h"
#include "shell/menu/menu_bar.h"

namespace velto::shell {

class App;
class Window;

// The application menu, realised the way GNOME apps show theirs: one menu
// model behind a menu button in every window's header bar, every item an
// action of the application and its keys bound application-wide.
// The model is also the application's menu bar, so desktops that show menus
// outside the window (and D-Bus clients) see the same entries.
class AppMenu {
 public:
  // Fails, naming the item, when an item cannot be made: an id that is not
  // a valid action name, an id used twice, an accelerator GTK cannot read.
  static std::expected<std::unique_ptr<AppMenu>, std::string> create(App& app, const MenuBar& bar);
  AppMenu(const AppMenu&) = delete;
  AppMenu& operator=(const AppMenu&) = delete;
  ~AppMenu();

  GMenuModel* model() const { return G_MENU_MODEL(model_.get()); }

  // Gives a window the menu button (when it has a header bar) and keeps the
  // model from also showing as a menu bar inside the window.
  void attach(Window& window);

 private:
  explicit AppMenu(App& app);
  std::expected<void, std::string> add_custom_item(GMenu* section, const CustomItem& item);
  std::expected<void, std::string> add_standard_item(GMenu* section, const StandardItem& item);
  void perform(StandardAction action);
  void show_about();

  App& app_;
  GObjectPtr<GMenu> model_;
  GtkWidget* about_dialog_ = nullptr;  // owned by GTK while shown
};

}  // namespace velto::shell
