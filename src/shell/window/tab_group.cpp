/*
 * Keeps member windows as pages of one GtkNotebook that fills a shared GtkWindow. The constructor
 * moves the window's existing child into the notebook, adds a "+" button to the strip and the
 * header bar, and wires two window signals: switch-page sets the window title from the front tab,
 * and delete-event calls close_all. Each Tab pairs a member pointer with its webview page, label
 * and title, and find looks tabs up by that pointer. Page visibility drives update_strip, which
 * shows the tab strip only while more than one page is visible and resizes the window so the page
 * keeps its height; hiding the last visible page hides the window.
 */
#include "shell/window/tab_group.h"

#include <algorithm>

#include "shell/signal.h"
#include "shell/window/window.h"

namespace velto::shell {

namespace {

// A fresh button is built per call because a widget can have only one parent; the strip and the
// header bar each get their own, and both run the same on_new_tab callback.
GtkWidget* make_new_tab_button(const std::function<void()>& on_new_tab) {
  GtkWidget* button = gtk_button_new_from_icon_name("list-add-symbolic", GTK_ICON_SIZE_BUTTON);
  gtk_button_set_relief(GTK_BUTTON(button), GTK_RELIEF_NONE);
  gtk_widget_set_tooltip_text(button, "New Tab");
  connect_signal<void(GtkButton*)>(button, "clicked",
                                   [on_new_tab](GtkButton*) { on_new_tab(); });
  gtk_widget_show(button);
  return button;
}

}  // namespace

TabGroup::TabGroup(std::string identifier, GtkWindow* window, GtkHeaderBar* header_bar,
                   std::function<void()> on_new_tab)
    : identifier_(std::move(identifier)),
      window_(window),
      header_bar_(header_bar),
      notebook_(GTK_NOTEBOOK(gtk_notebook_new())),
      on_new_tab_(std::move(on_new_tab)) {
  gtk_notebook_set_scrollable(notebook_, TRUE);
  gtk_notebook_set_show_border(notebook_, FALSE);
  gtk_notebook_set_show_tabs(notebook_, FALSE);
  gtk_notebook_set_action_widget(notebook_, make_new_tab_button(on_new_tab_), GTK_PACK_END);
  if (header_bar_ != nullptr) {
    gtk_header_bar_pack_start(header_bar_, make_new_tab_button(on_new_tab_));
  }
  // The founder's webview is the window's child until it becomes a page.
  if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(window_))) {
    // gtk_container_remove drops the window's reference, so this extra reference keeps the webview
    // alive until the notebook holds one of its own.
    g_object_ref(child);
    gtk_container_remove(GTK_CONTAINER(window_), child);
    // No tab label yet: when the founder is later passed to add(), the page is already in the
    // notebook, so add() only sets the label.
    gtk_notebook_append_page(notebook_, child, nullptr);
    g_object_unref(child);
  }
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(notebook_));
  gtk_widget_show(GTK_WIDGET(notebook_));

  // The window carries the title of the tab in front.
  connect_signal<void(GtkNotebook*, GtkWidget*, guint)>(
      notebook_, "switch-page", [this](GtkNotebook*, GtkWidget* page, guint) {
        // Tabs whose title was never set have an empty title, so switching to one sets an empty
        // window title.
        for (const Tab& tab : tabs_) {
          if (tab.page == page) gtk_window_set_title(window_, tab.title.c_str());
        }
      });
  // The group's close button asks every member, as closing each tab would.
  connect_signal<gboolean(GtkWidget*, GdkEvent*)>(window_, "delete-event",
                                                  [this](GtkWidget*, GdkEvent*) -> gboolean {
                                                    // TRUE stops GTK from destroying the window here;
                                                    // whether the window closes is left to what each
                                                    // member's request_close does.
                                                    close_all();
                                                    return TRUE;
                                                  });
}

TabGroup::Tab* TabGroup::find(const Window& member) {
  auto it = std::ranges::find_if(tabs_, [&](const Tab& tab) { return tab.member == &member; });
  return it == tabs_.end() ? nullptr : &*it;
}

const TabGroup::Tab* TabGroup::find(const Window& member) const {
  auto it = std::ranges::find_if(tabs_, [&](const Tab& tab) { return tab.member == &member; });
  return it == tabs_.end() ? nullptr : &*it;
}

void TabGroup::add(Window& member, bool visible) {
  GtkWidget* page = GTK_WIDGET(member.webview());
  const char* title = gtk_window_get_title(window_);
  // Only the first tab takes the window's current title, which is the founder's; later members
  // start blank until set_title.
  Tab tab{&member, page, gtk_label_new(tabs_.empty() && title ? title : ""), ""};
  if (tabs_.empty() && title != nullptr) tab.title = title;
  gtk_label_set_ellipsize(GTK_LABEL(tab.label), PANGO_ELLIPSIZE_END);
  gtk_label_set_width_chars(GTK_LABEL(tab.label), 12);
  gtk_widget_set_hexpand(tab.label, TRUE);

  GtkWidget* close = gtk_button_new_from_icon_name("window-close-symbolic", GTK_ICON_SIZE_MENU);
  gtk_button_set_relief(GTK_BUTTON(close), GTK_RELIEF_NONE);
  gtk_widget_set_tooltip_text(close, "Close Tab");
  connect_signal<void(GtkButton*)>(close, "clicked",
                                   [&member](GtkButton*) { member.request_close(); });
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
  gtk_box_pack_start(GTK_BOX(box), tab.label, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(box), close, FALSE, FALSE, 0);
  gtk_widget_show_all(box);

  // The founder's page was appended by the constructor, so it is only relabelled; every other
  // member's page is appended here.
  if (gtk_notebook_page_num(notebook_, page) < 0) {
    gtk_notebook_append_page(notebook_, page, box);
  } else {
    gtk_notebook_set_tab_label(notebook_, page, box);
  }
  gtk_container_child_set(GTK_CONTAINER(notebook_), page, "tab-expand", TRUE, "reorderable",
                          TRUE, nullptr);
  // A hidden page is not counted by update_strip, so its tab stays out of the strip.
  gtk_widget_set_visible(page, visible);
  tabs_.push_back(tab);
  update_strip();
}

void TabGroup::remove(Window& member) {
  auto it = std::ranges::find_if(tabs_, [&](const Tab& tab) { return tab.member == &member; });
  if (it == tabs_.end()) return;
  const int index = gtk_notebook_page_num(notebook_, it->page);
  // The tab is erased before its page goes, so a switch-page emitted during the removal finds only
  // the remaining tabs.
  tabs_.erase(it);
  if (index >= 0) gtk_notebook_remove_page(notebook_, index);
  update_strip();
  const bool any_shown = std::ranges::any_of(
      tabs_, [](const Tab& tab) { return gtk_widget_get_visible(tab.page) != FALSE; });
  // The group and its notebook remain; only the native window is hidden once no page is visible.
  if (!any_shown) gtk_widget_hide(GTK_WIDGET(window_));
}

void TabGroup::show(Window& member) {
  if (Tab* tab = find(member)) gtk_widget_show(tab->page);
  update_strip();
  // The window is shown even when the member is not in the group.
  gtk_widget_show(GTK_WIDGET(window_));
}

void TabGroup::hide(Window& member) {
  if (Tab* tab = find(member)) gtk_widget_hide(tab->page);
  update_strip();
  const bool any_shown = std::ranges::any_of(
      tabs_, [](const Tab& tab) { return gtk_widget_get_visible(tab.page) != FALSE; });
  if (!any_shown) gtk_widget_hide(GTK_WIDGET(window_));
}

bool TabGroup::is_shown(const Window& member) const {
  const Tab* tab = find(member);
  return tab != nullptr && gtk_widget_get_visible(tab->page) &&
         gtk_widget_get_visible(GTK_WIDGET(window_));
}

void TabGroup::focus(Window& member) {
  if (Tab* tab = find(member)) {
    const int index = gtk_notebook_page_num(notebook_, tab->page);
    if (index >= 0) gtk_notebook_set_current_page(notebook_, index);
  }
  gtk_window_present(window_);
}

void TabGroup::set_title(Window& member, const std::string& title) {
  Tab* tab = find(member);
  if (tab == nullptr) return;
  tab->title = title;
  gtk_label_set_text(GTK_LABEL(tab->label), title.c_str());
  gtk_widget_set_tooltip_text(tab->label, title.c_str());
  // The window title follows only the tab in front.
  if (is_current(member)) gtk_window_set_title(window_, title.c_str());
}

bool TabGroup::is_current(const Window& member) const {
  const Tab* tab = find(member);
  return tab != nullptr &&
         gtk_notebook_get_current_page(notebook_) == gtk_notebook_page_num(notebook_, tab->page);
}

void TabGroup::close_all() {
  // The members are copied first, so the loop does not walk tabs_ while a close could change it.
  std::vector<Window*> members;
  for (const Tab& tab : tabs_) members.push_back(tab.member);
  for (Window* member : members) member->request_close();
}

void TabGroup::update_strip() {
  const auto shown = std::ranges::count_if(
      tabs_, [](const Tab& tab) { return gtk_widget_get_visible(tab.page) != FALSE; });
  const bool show_tabs = shown > 1;
  // Nothing to do while the strip's shown state already matches, which also keeps the window from
  // being resized twice.
  if (show_tabs == (gtk_notebook_get_show_tabs(notebook_) != FALSE)) return;
  // The strip takes its height from the window, not from the page: the page
  // keeps the size it had (and the one the user chose) when tabs come and go.
  int before = 0;
  gtk_widget_get_preferred_height(GTK_WIDGET(notebook_), nullptr, &before);
  gtk_notebook_set_show_tabs(notebook_, show_tabs);
  int after = 0;
  gtk_widget_get_preferred_height(GTK_WIDGET(notebook_), nullptr, &after);
  // Example: a preferred height of 600 before and 634 after gives a 34-pixel strip and a window 34
  // pixels taller; hiding the strip gives a change of -34 and a strip_height of 0.
  strip_height_ = show_tabs ? std::max(after - before, 0) : 0;
  const int change = after - before;
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  const bool fills_screen =
      gdk != nullptr && (gdk_window_get_state(gdk) & (GDK_WINDOW_STATE_MAXIMIZED |
                                                      GDK_WINDOW_STATE_FULLSCREEN |
                                                      GDK_WINDOW_STATE_TILED)) != 0;
  // A maximized, fullscreen or tiled window keeps the size the window manager gave it, and the
  // page absorbs the change.
  if (change == 0 || fills_screen) return;
  int width = 0, height = 0;
  gtk_window_get_size(window_, &width, &height);
  // The floor of 1 keeps the requested height positive.
  gtk_window_resize(window_, width, std::max(height + change, 1));
}

}  // namespace velto::shell
