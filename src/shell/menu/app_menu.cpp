/*
 * Turns a MenuBar description into one GMenu model whose items are actions on the GtkApplication,
 * and carries out the standard actions. create walks each submenu, gathers items into sections
 * that separators close, and installs the finished model as the application's menu bar; it stops
 * at the first item that cannot be made. Custom items report their id through the app's menu-event
 * path, while standard items call perform, which acts on the focused window or a fallback. attach
 * hangs the same model on a menu button in each window's header bar, and show_about keeps at most
 * one About dialog alive.
 */
#include "shell/menu/app_menu.h"

#include <webkit2/webkit2.h>

#include <string_view>

#include "shell/app.h"
#include "shell/signal.h"

namespace velto::shell {

namespace {

struct StandardInfo {
  std::string_view action;  // "app.<action>"
  std::string_view label;
  std::string_view accelerator;
  // Undo..Select All and F11 are answered by the web view and the page
  // scripts themselves; binding them here as well would act twice.
  bool binds_accelerator;
};

// A fixed table whose action names carry no "app." prefix; make_item and bind_accelerator add it.
StandardInfo standard_info(StandardAction action) {
  switch (action) {
    case StandardAction::About: return {"about", "About", "", false};
    case StandardAction::Hide: return {"hide", "Hide", "", false};
    case StandardAction::ShowAll: return {"show-all", "Show All", "", false};
    case StandardAction::Quit: return {"quit", "Quit", "<Primary>q", true};
    case StandardAction::CloseWindow: return {"close-window", "Close Window", "<Primary>w", true};
    case StandardAction::Undo: return {"undo", "Undo", "<Primary>z", false};
    case StandardAction::Redo: return {"redo", "Redo", "<Primary><Shift>z", false};
    case StandardAction::Cut: return {"cut", "Cut", "<Primary>x", false};
    case StandardAction::Copy: return {"copy", "Copy", "<Primary>c", false};
    case StandardAction::Paste: return {"paste", "Paste", "<Primary>v", false};
    case StandardAction::SelectAll: return {"select-all", "Select All", "<Primary>a", false};
    case StandardAction::Fullscreen: return {"fullscreen", "Fullscreen", "F11", false};
    case StandardAction::Minimize: return {"minimize", "Minimize", "", false};
    case StandardAction::Maximize: return {"maximize", "Maximize", "", false};
  }
  return {"", "", "", false};
}

// Action names allow letters, digits, "-" and "."; the ids' "_" becomes "-"
// ("copy_url" is "app.copy-url").
std::string action_name(std::string_view id) {
  std::string name(id);
  for (char& c : name) {
    if (c == '_') c = '-';
  }
  return name;
}

// gtk_accelerator_parse leaves the key at 0 when it cannot read the string, so a nonzero key means
// the accelerator parsed.
bool is_valid_accelerator(const std::string& accelerator) {
  guint key = 0;
  GdkModifierType mods{};
  gtk_accelerator_parse(accelerator.c_str(), &key, &mods);
  return key != 0;
}

// Replaces any accelerators the action already had with this one; "quit" with "<Primary>q" binds
// that key to app.quit.
void bind_accelerator(GtkApplication* application, const std::string& action,
                      const std::string& accelerator) {
  const std::string detailed = "app." + action;
  const char* accels[] = {accelerator.c_str(), nullptr};
  gtk_application_set_accels_for_action(application, detailed.c_str(), accels);
}

// The item points at the detailed action name, so choosing it fires that action's activate signal.
GObjectPtr<GMenuItem> make_item(std::string_view label, std::string_view action,
                                std::string_view accelerator) {
  const std::string detailed = "app." + std::string(action);
  auto item = GObjectPtr<GMenuItem>::adopt(
      g_menu_item_new(std::string(label).c_str(), detailed.c_str()));
  // Shown beside the label whether or not the app binds it.
  if (!accelerator.empty()) {
    g_menu_item_set_attribute(item.get(), "accel", "s", std::string(accelerator).c_str());
  }
  return item;
}

}  // namespace

AppMenu::AppMenu(App& app) : app_(app), model_(GObjectPtr<GMenu>::adopt(g_menu_new())) {}

// A dialog still open is destroyed here, and its destroy handler then clears about_dialog_.
AppMenu::~AppMenu() {
  if (about_dialog_ != nullptr) gtk_widget_destroy(about_dialog_);
}

std::expected<std::unique_ptr<AppMenu>, std::string> AppMenu::create(App& app, const MenuBar& bar) {
  // Built with new because the constructor is private, where std::make_unique could not reach it.
  std::unique_ptr<AppMenu> menu(new AppMenu(app));
  for (const Submenu& submenu : bar) {
    auto items = GObjectPtr<GMenu>::adopt(g_menu_new());
    auto section = GObjectPtr<GMenu>::adopt(g_menu_new());
    // A separator closes a section; an empty section (two separators in a
    // row, or one at either end) leaves no trace.
    auto close_section = [&] {
      if (g_menu_model_get_n_items(G_MENU_MODEL(section.get())) == 0) return;
      g_menu_append_section(items.get(), nullptr, G_MENU_MODEL(section.get()));
      // A new GMenu replaces the appended one; adding further items to the old one would grow the
      // section already placed.
      section = GObjectPtr<GMenu>::adopt(g_menu_new());
    };
    for (const MenuEntry& entry : submenu.entries) {
      // A default-constructed expected<void> holds success, so a separator never fails the loop.
      std::expected<void, std::string> added;
      if (const auto* custom = std::get_if<CustomItem>(&entry)) {
        added = menu->add_custom_item(section.get(), *custom);
      } else if (const auto* standard = std::get_if<StandardItem>(&entry)) {
        added = menu->add_standard_item(section.get(), *standard);
      } else {
        close_section();
      }
      // The first failing item aborts create, and its error names that item's id.
      if (!added) return std::unexpected(added.error());
    }
    close_section();
    // Closing the last section picks up items after the final separator; a submenu whose entries
    // are all separators still appears, empty.
    g_menu_append_submenu(menu->model_.get(), submenu.title.c_str(), G_MENU_MODEL(items.get()));
  }
  // The model becomes the menu bar only after every submenu has been built.
  gtk_application_set_menubar(app.gtk_application(), menu->model());
  return menu;
}

// All checks run before the action exists, so a rejected item adds nothing. The id is mapped
// first: "copy_url" and "copy-url" both give "copy-url", so the second of them fails as taken. The
// same happens to an id that maps onto a standard action already added, such as "quit".
std::expected<void, std::string> AppMenu::add_custom_item(GMenu* section, const CustomItem& item) {
  GActionMap* actions = G_ACTION_MAP(app_.gtk_application());
  auto fail = [&](std::string_view why) {
    return std::unexpected("Failed to create the menu item '" + item.id + "': " + std::string(why));
  };
  const std::string name = action_name(item.id);
  if (!g_action_name_is_valid(name.c_str())) return fail("not a valid action name");
  if (g_action_map_lookup_action(actions, name.c_str()) != nullptr) {
    return fail("the id is taken by another item");
  }
  if (!item.accelerator.empty() && !is_valid_accelerator(item.accelerator)) {
    return fail("unknown accelerator '" + item.accelerator + "'");
  }
  auto action = GObjectPtr<GSimpleAction>::adopt(g_simple_action_new(name.c_str(), nullptr));
  // A disabled action cannot be activated, neither from the menu nor by its key.
  g_simple_action_set_enabled(action.get(), item.enabled);
  // The lambda copies the id, so the handler does not depend on the CustomItem it came from.
  connect_signal<void(GSimpleAction*, GVariant*)>(
      action.get(), "activate",
      [this, id = item.id](GSimpleAction*, GVariant*) { app_.report_menu_event(id); });
  // The action map keeps its own reference; the local GObjectPtr releases ours when it goes out of
  // scope.
  g_action_map_add_action(actions, G_ACTION(action.get()));
  // make_item still shows an unbound accelerator; only binds_accelerator makes GTK answer the key.
  if (item.binds_accelerator && !item.accelerator.empty()) {
    bind_accelerator(app_.gtk_application(), name, item.accelerator);
  }
  g_menu_append_item(section, make_item(item.label, name, item.accelerator).get());
  return {};
}

std::expected<void, std::string> AppMenu::add_standard_item(GMenu* section,
                                                            const StandardItem& item) {
  // Standard items cannot fail, so this always returns success.
  const StandardInfo info = standard_info(item.action);
  const std::string name(info.action);
  GActionMap* actions = G_ACTION_MAP(app_.gtk_application());
  // An item may appear in two submenus (Close Window); one action serves both.
  if (g_action_map_lookup_action(actions, name.c_str()) == nullptr) {
    auto action = GObjectPtr<GSimpleAction>::adopt(g_simple_action_new(name.c_str(), nullptr));
    connect_signal<void(GSimpleAction*, GVariant*)>(
        action.get(), "activate",
        [this, which = item.action](GSimpleAction*, GVariant*) { perform(which); });
    g_action_map_add_action(actions, G_ACTION(action.get()));
    // In the table only Quit and Close Window bind their keys.
    if (info.binds_accelerator) {
      bind_accelerator(app_.gtk_application(), name, std::string(info.accelerator));
    }
  }
  // A label given in the bar wins; an empty one takes the table's label, such as "Copy".
  const std::string_view label = item.label.empty() ? info.label : std::string_view(item.label);
  g_menu_append_item(section, make_item(label, name, info.accelerator).get());
  return {};
}

// Every window gets the same model, so the items and their enabled state agree across windows.
void AppMenu::attach(Window& window) {
  GtkWindow* gtk = window.gtk_window();
  if (GTK_IS_APPLICATION_WINDOW(gtk)) {
    gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(gtk), FALSE);
  }
  GtkHeaderBar* bar = window.header_bar();
  if (bar == nullptr) return;  // frameless: the keys still work
  GtkWidget* button = gtk_menu_button_new();
  // A drop-down menu with side submenus reads like the menu bar it stands for.
  gtk_menu_button_set_use_popover(GTK_MENU_BUTTON(button), FALSE);
  gtk_menu_button_set_menu_model(GTK_MENU_BUTTON(button), model());
  gtk_button_set_image(GTK_BUTTON(button),
                       gtk_image_new_from_icon_name("open-menu-symbolic", GTK_ICON_SIZE_BUTTON));
  gtk_widget_set_tooltip_text(button, "Menu");
  gtk_widget_set_name(button, "velto-menu-button");
  gtk_header_bar_pack_end(bar, button);
  gtk_widget_show(button);
}

// The target is the focused window, else the window labelled "velto"; About, Hide, Show All and
// Quit act without one, and the rest do nothing when neither exists.
void AppMenu::perform(StandardAction action) {
  Window* target = app_.focused_window();
  if (target == nullptr) target = app_.window("velto");
  switch (action) {
    case StandardAction::About:
      show_about();
      return;
    case StandardAction::Hide:
      for (Window* window : app_.windows()) window->hide();
      return;
    case StandardAction::ShowAll:
      for (Window* window : app_.windows()) window->show();
      return;
    case StandardAction::Quit:
      app_.exit();
      return;
    default:
      break;
  }
  if (target == nullptr) return;
  switch (action) {
    case StandardAction::CloseWindow: target->request_close(); break;
    case StandardAction::Undo: target->run_editing_command(WEBKIT_EDITING_COMMAND_UNDO); break;
    case StandardAction::Redo: target->run_editing_command(WEBKIT_EDITING_COMMAND_REDO); break;
    case StandardAction::Cut: target->run_editing_command(WEBKIT_EDITING_COMMAND_CUT); break;
    case StandardAction::Copy: target->run_editing_command(WEBKIT_EDITING_COMMAND_COPY); break;
    case StandardAction::Paste:
      target->run_editing_command(WEBKIT_EDITING_COMMAND_PASTE);
      break;
    case StandardAction::SelectAll:
      target->run_editing_command(WEBKIT_EDITING_COMMAND_SELECT_ALL);
      break;
    // Toggles against the window's current state, as Maximize does below.
    case StandardAction::Fullscreen:
      (void)target->set_fullscreen(!target->fullscreen_state());
      break;
    case StandardAction::Minimize: target->minimize(); break;
    case StandardAction::Maximize: target->set_maximized(!target->maximized_state()); break;
    default: break;
  }
}

// At most one About dialog exists: a second request raises the open one instead of building
// another.
void AppMenu::show_about() {
  if (about_dialog_ != nullptr) {
    gtk_window_present(GTK_WINDOW(about_dialog_));
    return;
  }
  const ShellConfig& config = app_.context().shell_config;
  about_dialog_ = gtk_about_dialog_new();
  auto* about = GTK_ABOUT_DIALOG(about_dialog_);
  // Name, version and the app's icon (the default icon), nothing more.
  gtk_about_dialog_set_program_name(about, config.product_name.value_or("Velto").c_str());
  if (!config.version.empty()) gtk_about_dialog_set_version(about, config.version.c_str());
  if (Window* parent = app_.focused_window()) {
    gtk_window_set_transient_for(GTK_WINDOW(about_dialog_), parent->gtk_window());
  }
  // Any response, the close button included, destroys the dialog; the destroy handler below then
  // clears the pointer, so the next request builds it anew.
  connect_signal<void(GtkDialog*, int)>(about_dialog_, "response",
                                        [](GtkDialog* dialog, int) {
                                          gtk_widget_destroy(GTK_WIDGET(dialog));
                                        });
  connect_signal<void(GtkWidget*)>(about_dialog_, "destroy",
                                   [this](GtkWidget*) { about_dialog_ = nullptr; });
  gtk_widget_show(about_dialog_);
}

}  // namespace velto::shell
