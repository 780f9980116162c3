/*
 * Checks build_app_menu and home_address. outline() flattens a menu bar into one string per
 * submenu, so a whole menu can be compared in a single assertion. find_item() looks up the app's
 * own items by id, and std_item() spells desktop items the way outline() does. The menu tests vary
 * three flags: new windows, find, and the page's shortcuts (the third flag, as the last menu test
 * shows). The home-address tests build a MultiWindowState from a config with one window entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/setup/app_menu.h"
#include "app/setup/menu_event_handler.h"
#include "app/setup/multi_window_state.h"

namespace velto {
namespace {

// One line per submenu: its title, then each entry ("-" for a separator,
// "std:<n>" for a desktop item, the id for the app's own).
std::vector<std::string> outline(const shell::MenuBar& bar) {
  std::vector<std::string> lines;
  for (const shell::Submenu& submenu : bar) {
    std::string line = submenu.title + ":";
    for (const shell::MenuEntry& entry : submenu.entries) {
      // Any entry that is neither a CustomItem nor a StandardItem is written as "-", which is how
      // separators appear.
      if (const auto* custom = std::get_if<shell::CustomItem>(&entry)) {
        line += " " + custom->id;
      } else if (const auto* standard = std::get_if<shell::StandardItem>(&entry)) {
        // The action's enum value is printed as a number, so expected lines are built with
        // std_item() rather than written by hand.
        line += " std:" + std::to_string(static_cast<int>(standard->action));
      } else {
        line += " -";
      }
    }
    lines.push_back(line);
  }
  return lines;
}

// Returns the first custom item with that id in any submenu, or nullptr if there is none.
const shell::CustomItem* find_item(const shell::MenuBar& bar, std::string_view id) {
  for (const shell::Submenu& submenu : bar) {
    for (const shell::MenuEntry& entry : submenu.entries) {
      const auto* custom = std::get_if<shell::CustomItem>(&entry);
      if (custom != nullptr && custom->id == id) return custom;
    }
  }
  return nullptr;
}

std::string std_item(shell::StandardAction action) {
  return "std:" + std::to_string(static_cast<int>(action));
}

TEST(AppMenu, EntriesInOrderForEachCombinationOfNewWindowsAndFind) {
  using A = shell::StandardAction;
  const std::string about = std_item(A::About), hide = std_item(A::Hide),
                    show_all = std_item(A::ShowAll), quit = std_item(A::Quit),
                    close = std_item(A::CloseWindow), undo = std_item(A::Undo),
                    redo = std_item(A::Redo), cut = std_item(A::Cut), copy = std_item(A::Copy),
                    paste = std_item(A::Paste), select_all = std_item(A::SelectAll),
                    fullscreen = std_item(A::Fullscreen), minimize = std_item(A::Minimize),
                    maximize = std_item(A::Maximize);
  // This part of the Edit submenu does not change with the flags. Only what follows it does.
  const std::string edit_head = "Edit: " + undo + " " + redo + " - " + cut + " " + copy + " " +
                                paste + " paste_and_match_style " + select_all + " -";
  const std::vector<std::string> rest = {
      "View: reload - zoom_in zoom_out zoom_reset - " + fullscreen + " - toggle_devtools",
      "Navigation: go_back go_forward go_home",
      "Window: " + minimize + " " + maximize + " - always_on_top - " + close,
      "Help: velto_github_link"};
  struct Case {
    bool multi_window;
    bool enable_find;
    std::string file;
    std::string edit;
  };
  // With new windows on, the File submenu gains new_window and a separator. With find on, the Edit
  // submenu gains the three find items and a separator before copy_url.
  const Case cases[] = {
      {false, false, "File: " + close + " - clear_cache_restart", edit_head + " copy_url"},
      {true, false, "File: new_window - " + close + " - clear_cache_restart",
       edit_head + " copy_url"},
      {false, true, "File: " + close + " - clear_cache_restart",
       edit_head + " find find_next find_previous - copy_url"},
      {true, true, "File: new_window - " + close + " - clear_cache_restart",
       edit_head + " find find_next find_previous - copy_url"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "multi_window " << c.multi_window << ", enable_find "
                                    << c.enable_find);
    std::vector<std::string> expected = {
        "Velto: " + about + " - " + hide + " " + show_all + " - " + quit, c.file, c.edit};
    expected.insert(expected.end(), rest.begin(), rest.end());
    // The third flag stays true here, so the page's shortcut items are always present.
    EXPECT_EQ(outline(build_app_menu({c.multi_window, c.enable_find, true})), expected);
  }
}

TEST(AppMenu, LabelsTheAboutItemAndTheHelpItem) {
  // Empty options still produce the About, Help, clear-cache, zoom and always-on-top items checked
  // below.
  const shell::MenuBar bar = build_app_menu({});
  // About is the first entry of the first submenu. std::get throws if that entry is not a
  // StandardItem.
  const auto& about = std::get<shell::StandardItem>(bar[0].entries[0]);
  EXPECT_EQ(about.label, "Velto");
  EXPECT_EQ(find_item(bar, "velto_github_link")->label, "Built with Velto V3.18.0");
  EXPECT_EQ(find_item(bar, "clear_cache_restart")->label, "Clear Cache & Restart");
  EXPECT_EQ(find_item(bar, "zoom_reset")->label, "Actual Size");
  EXPECT_EQ(find_item(bar, "always_on_top")->label, "Toggle Always on Top");
}

TEST(AppMenu, OnlyTheDeveloperToolsItemIsDisabled) {
  // With every flag on, every custom item is present, so every item gets checked.
  const shell::MenuBar bar = build_app_menu({true, true, true});
  for (const shell::Submenu& submenu : bar) {
    for (const shell::MenuEntry& entry : submenu.entries) {
      if (const auto* custom = std::get_if<shell::CustomItem>(&entry)) {
        // Each custom item must be enabled exactly when its id is not toggle_devtools.
        EXPECT_EQ(custom->enabled, custom->id != "toggle_devtools") << custom->id;
      }
    }
  }
}

TEST(AppMenu, BindsOnlyKeysThePageDoesNotAnswer) {
  struct Key {
    std::string id;
    std::string accelerator;  // shown in the menu; empty: none
    bool bound;               // bound by the app
  };
  // An item with bound false still shows its accelerator, because the page answers that key
  // itself. An empty accelerator means the menu shows no key.
  const Key with_page_keys[] = {
      {"new_window", "<Primary>n", true},
      {"clear_cache_restart", "<Primary><Shift>Delete", true},
      {"paste_and_match_style", "<Primary><Shift>v", true},
      {"copy_url", "<Primary>l", true},
      {"go_home", "<Alt>Home", true},
      {"find", "<Primary>f", false},
      {"find_next", "<Primary>g", false},
      {"find_previous", "<Primary><Shift>g", false},
      {"reload", "<Primary>r", false},
      {"zoom_in", "<Primary>equal", false},
      {"zoom_out", "<Primary>minus", false},
      {"zoom_reset", "<Primary>0", false},
      {"go_back", "<Primary>bracketleft", false},
      {"go_forward", "<Primary>bracketright", false},
      {"always_on_top", "", false},
      {"velto_github_link", "", false},
  };
  const shell::MenuBar bar = build_app_menu({true, true, true});
  for (const Key& key : with_page_keys) {
    const shell::CustomItem* item = find_item(bar, key.id);
    ASSERT_NE(item, nullptr) << key.id;
    EXPECT_EQ(item->accelerator, key.accelerator) << key.id;
    EXPECT_EQ(item->binds_accelerator, key.bound) << key.id;
  }
  // With the page's shortcuts switched off nothing answers those keys, so
  // the menu does not promise them; the find keys stay (the find script
  // answers them on its own).
  const shell::MenuBar without = build_app_menu({true, true, false});
  // Each of these items loses its shown key when the page's shortcuts are off.
  for (const char* id : {"reload", "zoom_in", "zoom_out", "zoom_reset", "go_back", "go_forward"}) {
    EXPECT_EQ(find_item(without, id)->accelerator, "") << id;
  }
  EXPECT_EQ(find_item(without, "find")->accelerator, "<Primary>f");
  // copy_url is bound by the app itself, so it keeps its key.
  EXPECT_EQ(find_item(without, "copy_url")->accelerator, "<Primary>l");
}

TEST(HomeAddress, FollowsTheFirstWindowEntry) {
  struct Case {
    std::string url_type;
    std::string url;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"web", "https://example.com/start?x=1", "https://example.com/start?x=1"},
      {"web", "HTTPS://Example.COM", "https://example.com/"},
      {"web", "not a url", std::nullopt},
      {"local", "index.html", "velto://localhost/index.html"},
      {"local", "docs/a b.html", "velto://localhost/docs/a%20b.html"},
      {"data", "https://example.com/", std::nullopt},
  };
  for (const Case& c : cases) {
    VeltoConfig config;
    WindowConfig entry;
    entry.url_type = c.url_type;
    entry.url = c.url;
    config.windows.push_back(entry);
    // The registry is built from this config, and home_address reads its first window entry.
    MultiWindowState registry(shell::ShellConfig{}, config);
    EXPECT_EQ(home_address(&registry), c.expected) << c.url_type << " " << c.url;
  }
  // A null registry gives nullopt, and so does a registry with no window entries.
  EXPECT_EQ(home_address(nullptr), std::nullopt);
  MultiWindowState empty(shell::ShellConfig{}, VeltoConfig{});
  EXPECT_EQ(home_address(&empty), std::nullopt);
}

}  // namespace
}  // namespace velto
