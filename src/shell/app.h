#pragma once

#include <any>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "shell/app_context.h"
#include "shell/bridge/capabilities.h"
#include "shell/bridge/invocation.h"
#include "shell/events.h"
#include "shell/gobject_ptr.h"
#include "shell/toolkit_types.h"
#include "shell/menu/menu_bar.h"
#include "shell/window/window.h"
#include "shell/window/window_options.h"

namespace velto::shell {

class AppMenu;
class TabGroup;
class WebContexts;
class WindowStateService;

// The application: the GTK application object, its services in the order
// they were registered, the hooks through which it reports what happens, the
// windows by label and a store for shared state.
class App {
 public:
  using PageLoadHook = std::function<void(Window&, const PageLoadEvent&)>;
  using WindowEventHook = std::function<void(Window&, WindowEvent&)>;
  using RunEventHook = std::function<void(App&, const RunEvent&)>;
  using SecondLaunchHook =
      std::function<void(App&, const std::vector<std::string>& args, const std::string& cwd)>;
  using SetupHook = std::function<std::expected<void, std::string>(App&)>;
  using MenuEventHook = std::function<void(App&, const std::string& id)>;

  explicit App(AppContext context);
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  ~App();

  const AppContext& context() const { return context_; }
  GtkApplication* gtk_application() const { return application_.get(); }

  // Services, registered before build in a fixed order.
  void register_window_state_service(std::uint32_t restore_flags);
  void register_service(std::string name);
  void register_single_instance(SecondLaunchHook on_second_launch);
  const std::vector<std::string>& services() const { return services_; }
  WindowStateService* window_state() const { return window_state_.get(); }

  // The page bridge: the permission checker and the app's command table.
  Capabilities& capabilities() { return capabilities_; }
  void on_command(CommandHandler handler) { command_handler_ = std::move(handler); }
  bool run_command(const Invocation& call) { return command_handler_ && command_handler_(call); }

  // Hooks.
  void on_page_load(PageLoadHook hook) { page_load_hook_ = std::move(hook); }
  void on_window_event(WindowEventHook hook) { window_event_hook_ = std::move(hook); }
  void setup(SetupHook hook) { setup_hook_ = std::move(hook); }
  void on_menu_event(MenuEventHook hook) { menu_event_hook_ = std::move(hook); }

  // The application menu: shown in every window's header bar, every item an
  // application action.  Fails when an item cannot be made.
  std::expected<void, std::string> set_menu(const MenuBar& bar);
  const AppMenu* menu() const { return menu_.get(); }
  void report_menu_event(const std::string& id);

  // The "+" of a tab group.
  void on_new_tab_requested(std::function<void(App&)> hook) { new_tab_hook_ = std::move(hook); }
  bool has_new_tab_hook() const { return static_cast<bool>(new_tab_hook_); }
  void report_new_tab_request();
  // Closes one tab of a group (after the hooks agreed); the group window
  // goes with its last tab.
  void close_tab(Window& window);

  // Registers with the session bus (when single-instance) and runs the setup
  // step.  A second copy of a single-instance app builds nothing.
  std::expected<void, std::string> build();
  bool is_remote() const;
  // Runs the event loop until the application exits; returns its status.
  int run(RunEventHook on_run_event);
  void exit();
  // Ends this run and starts the program again as a new process.
  std::expected<void, std::string> restart();

  // Windows.
  std::expected<Window*, std::string> create_window(WindowOptions options);
  Window* window(std::string_view label) const;
  std::vector<Window*> windows() const;
  // The window with keyboard focus, if one of ours has it.
  Window* focused_window() const;

  // Paths.
  std::expected<std::string, std::string> app_local_data_dir() const;

  // Threads and timers: the GLib main context is the async runtime.
  void run_on_main_thread(std::function<void()> task);
  void spawn_after(unsigned milliseconds, std::function<void()> task);

  // Shared state, one value per type.
  template <typename T>
  void manage(std::shared_ptr<T> value) {
    state_[std::type_index(typeid(T))] = std::move(value);
  }
  template <typename T>
  std::shared_ptr<T> state() const {
    auto it = state_.find(std::type_index(typeid(T)));
    if (it == state_.end()) return nullptr;
    return std::any_cast<std::shared_ptr<T>>(it->second);
  }

  // Called by windows.
  void report_page_load(Window& window, const PageLoadEvent& event);
  void report_window_event(Window& window, WindowEvent& event);
  void forget_window(const std::string& label);

 private:
  void set_default_window_icons();
  void handle_command_line(GApplicationCommandLine* command_line);
  void handle_activate();
  void prefetch_host(const std::string& location, bool incognito);
  // The WebKit view a new window of the site joins, if one is open.
  WebKitWebView* view_to_share(bool incognito);

  AppContext context_;
  GObjectPtr<GtkApplication> application_;
  std::vector<std::string> services_;
  std::unique_ptr<WindowStateService> window_state_;
  std::unique_ptr<WebContexts> web_contexts_;
  bool single_instance_ = false;
  bool remote_ = false;
  PageLoadHook page_load_hook_;
  WindowEventHook window_event_hook_;
  RunEventHook run_event_hook_;
  SecondLaunchHook second_launch_hook_;
  SetupHook setup_hook_;
  MenuEventHook menu_event_hook_;
  std::unique_ptr<AppMenu> menu_;
  std::function<void(App&)> new_tab_hook_;
  std::map<std::string, std::shared_ptr<TabGroup>, std::less<>> tab_groups_;
  CommandHandler command_handler_;
  Capabilities capabilities_;
  std::map<std::string, std::unique_ptr<Window>, std::less<>> windows_;
  std::map<std::type_index, std::any> state_;
  std::vector<guint> signal_sources_;  // SIGINT, SIGTERM and SIGHUP handlers
};

}  // namespace velto::shell
