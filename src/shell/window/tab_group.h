#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velto::shell {

class Window;

// Windows that share a tabbing identifier live as pages of one native
// window: a notebook whose tabs show each window's title, with a "+" at the
// end of the tab strip and in the header bar.  The group window is the
// GtkWindow of every member; each member's webview is one page.
class TabGroup {
 public:
  // Takes the founding window's native window and title bar: its webview,
  // the window's only child, becomes the first page.
  TabGroup(std::string identifier, GtkWindow* window, GtkHeaderBar* header_bar,
           std::function<void()> on_new_tab);
  TabGroup(const TabGroup&) = delete;
  TabGroup& operator=(const TabGroup&) = delete;

  const std::string& identifier() const { return identifier_; }
  GtkWindow* window() const { return window_; }
  GtkHeaderBar* header_bar() const { return header_bar_; }
  bool empty() const { return tabs_.empty(); }

  // A member's page; `visible` false keeps its tab out of the strip until
  // the member is shown.
  void add(Window& member, bool visible);
  void remove(Window& member);

  void show(Window& member);
  void hide(Window& member);
  bool is_shown(const Window& member) const;
  void focus(Window& member);
  void set_title(Window& member, const std::string& title);
  bool is_current(const Window& member) const;
  // The group's own close button: every member is asked, as each tab's.
  void close_all();
  // The height the tab strip adds above the pages; 0 while it is hidden.
  int strip_height() const { return strip_height_; }

 private:
  struct Tab {
    Window* member;
    GtkWidget* page;   // the member's webview
    GtkWidget* label;  // the title in the tab
    std::string title;
  };
  Tab* find(const Window& member);
  const Tab* find(const Window& member) const;
  void update_strip();

  std::string identifier_;
  GtkWindow* window_;
  GtkHeaderBar* header_bar_;
  GtkNotebook* notebook_;
  std::function<void()> on_new_tab_;
  std::vector<Tab> tabs_;
  int strip_height_ = 0;
};

}  // namespace velto::shell
