/*
 * Builds the menu bar from MenuOptions as a fixed list of submenus: the app menu, File, Edit,
 * View, Navigation, Window and Help. Each entry is a standard action, a separator, or a custom
 * item made by one of three helpers. bound and shown differ only in their last flag, and plain
 * carries no accelerator at all. multi_window, enable_find and page_shortcuts add items or change
 * how they are made.
 */
#include "app/setup/app_menu.h"

#include <string>

namespace velto {

namespace {

using shell::CustomItem;
using shell::Separator;
using shell::StandardAction;
using shell::StandardItem;

// Keys the page does not answer: the app binds them.
CustomItem bound(std::string id, std::string label, std::string accelerator) {
  return CustomItem{std::move(id), std::move(label), true, std::move(accelerator), true};
}

// Keys the page scripts answer: shown, never bound, so one press acts once.
CustomItem shown(std::string id, std::string label, std::string accelerator) {
  return CustomItem{std::move(id), std::move(label), true, std::move(accelerator), false};
}

CustomItem plain(std::string id, std::string label) {
  return CustomItem{std::move(id), std::move(label), true, "", false};
}

// Standard items get an empty string here; only the About item passes one.
StandardItem standard(StandardAction action) { return StandardItem{action, ""}; }

}  // namespace

shell::MenuBar build_app_menu(const MenuOptions& options) {
  // The page's own control-key handling; without it these items show no key.
  auto page_key = [&](std::string id, std::string label, std::string accelerator) {
    // With page_shortcuts off, the item still appears under its id but shows no key.
    return options.page_shortcuts ? shown(std::move(id), std::move(label), std::move(accelerator))
                                  : plain(std::move(id), std::move(label));
  };

  shell::Submenu app{"Velto",
                     {StandardItem{StandardAction::About, "Velto"}, Separator{},
                      standard(StandardAction::Hide), standard(StandardAction::ShowAll),
                      Separator{}, standard(StandardAction::Quit)}};

  shell::Submenu file{"File", {}};
  // New Window and its separator appear only with multi_window; Close Window follows either way.
  if (options.multi_window) {
    file.entries.push_back(bound("new_window", "New Window", "<Primary>n"));
    file.entries.push_back(Separator{});
  }
  file.entries.push_back(standard(StandardAction::CloseWindow));
  file.entries.push_back(Separator{});
  // Browsers clear their data with Ctrl+Shift+Delete.
  file.entries.push_back(
      bound("clear_cache_restart", "Clear Cache & Restart", "<Primary><Shift>Delete"));

  shell::Submenu edit{"Edit",
                      {standard(StandardAction::Undo), standard(StandardAction::Redo), Separator{},
                       standard(StandardAction::Cut), standard(StandardAction::Copy),
                       standard(StandardAction::Paste),
                       bound("paste_and_match_style", "Paste and Match Style",
                             "<Primary><Shift>v"),
                       standard(StandardAction::SelectAll), Separator{}}};
  // The find items appear only with enable_find, and they are shown, not bound.
  if (options.enable_find) {
    // The find script answers its keys whenever find is on.
    edit.entries.push_back(shown("find", "Find", "<Primary>f"));
    edit.entries.push_back(shown("find_next", "Find Next", "<Primary>g"));
    edit.entries.push_back(shown("find_previous", "Find Previous", "<Primary><Shift>g"));
    edit.entries.push_back(Separator{});
  }
  // Copy URL comes after the find group, so it ends the Edit menu whether find is on or not.
  edit.entries.push_back(bound("copy_url", "Copy URL", "<Primary>l"));

  CustomItem devtools = shown("toggle_devtools", "Toggle Developer Tools", "<Primary><Shift>i");
  // Developer Tools is always listed, with its key shown, but disabled.
  devtools.enabled = false;
  shell::Submenu view{"View",
                      {page_key("reload", "Reload", "<Primary>r"), Separator{},
                       page_key("zoom_in", "Zoom In", "<Primary>equal"),
                       page_key("zoom_out", "Zoom Out", "<Primary>minus"),
                       page_key("zoom_reset", "Actual Size", "<Primary>0"), Separator{},
                       standard(StandardAction::Fullscreen), Separator{}, devtools}};

  // Back and Forward follow page_shortcuts like the View items, while Go Home is always bound.
  shell::Submenu navigation{"Navigation",
                            {page_key("go_back", "Back", "<Primary>bracketleft"),
                             page_key("go_forward", "Forward", "<Primary>bracketright"),
                             // GNOME's browsers go home with Alt+Home.
                             bound("go_home", "Go Home", "<Alt>Home")}};

  // Always on Top is plain, with no accelerator; Close Window appears here as well as in File.
  shell::Submenu window{"Window",
                        {standard(StandardAction::Minimize), standard(StandardAction::Maximize),
                         Separator{}, plain("always_on_top", "Toggle Always on Top"), Separator{},
                         standard(StandardAction::CloseWindow)}};

  shell::Submenu help{"Help",
                      {plain("velto_github_link", "Built with Velto V" + std::string(kWrapperVersion))}};

  // The submenus go into the bar in this order.
  return {app, file, edit, view, navigation, window, help};
}

}  // namespace velto
