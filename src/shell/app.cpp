#include "shell/app.h"
#include "shell/desktop/webview_downloads.h"

#include <glib-unix.h>

#include <algorithm>

#include "shell/desktop/relaunch.h"
#include "shell/menu/app_menu.h"
#include "shell/paths.h"
#include "shell/window/tab_group.h"
#include "shell/signal.h"
#include "shell/startup/startup_timeline.h"
#include "shell/window/ui_process_gl.h"
#include "shell/window/web_contexts.h"
#include "shell/desktop/window_state_service.h"
#include "util/resources/embedded_resource.h"

namespace velto::shell {

App::App(AppContext context) : context_(std::move(context)) {
  (void)capabilities_.add(context_.shipped_capability);
  // The window class (WM_CLASS) and the Wayland app id are the identifier,
  // which is what the desktop entry's StartupWMClass and name say, so docks
  // and task switchers tie the windows to the installed entry.
  g_set_prgname(context_.shell_config.identifier.c_str());
  gdk_set_program_class(context_.shell_config.identifier.c_str());
  application_ = GObjectPtr<GtkApplication>::adopt(gtk_application_new(
      context_.shell_config.identifier.c_str(), G_APPLICATION_HANDLES_COMMAND_LINE));
  connect_signal<int(GApplication*, GApplicationCommandLine*)>(
      application_.get(), "command-line", [this](GApplication*, GApplicationCommandLine* line) {
        handle_command_line(line);
        return 0;
      });
  connect_signal<void(GApplication*)>(application_.get(), "activate",
                                      [this](GApplication*) { handle_activate(); });
  connect_signal<void(GApplication*)>(application_.get(), "shutdown", [this](GApplication*) {
    if (run_event_hook_) run_event_hook_(*this, RunEvent{RunEvent::Kind::Exit});
    if (window_state_) {
      for (Window* window : windows()) window_state_->track(*window);
      if (auto saved = window_state_->save(); !saved) {
        g_printerr("[Velto] Could not save the window state: %s\n", saved.error().c_str());
      }
    }
  });
}

App::~App() {
  // The handlers point at this App: they must not outlive it.
  for (guint source : signal_sources_) g_source_remove(source);
}

void App::register_window_state_service(std::uint32_t restore_flags) {
  window_state_ = std::make_unique<WindowStateService>(restore_flags);
  services_.emplace_back("window-state");
}

void App::register_service(std::string name) { services_.push_back(std::move(name)); }

void App::register_single_instance(SecondLaunchHook on_second_launch) {
  single_instance_ = true;
  second_launch_hook_ = std::move(on_second_launch);
  services_.emplace_back("single-instance");
}

std::expected<void, std::string> App::build() {
  GApplicationFlags flags = G_APPLICATION_HANDLES_COMMAND_LINE;
  if (!single_instance_) flags = static_cast<GApplicationFlags>(flags | G_APPLICATION_NON_UNIQUE);
  g_application_set_flags(G_APPLICATION(application_.get()), flags);
  g_autoptr(GError) error = nullptr;
  if (!g_application_register(G_APPLICATION(application_.get()), nullptr, &error)) {
    return std::unexpected(error ? error->message : "registration failed");
  }
  toolkit_initialised();
  remote_ = g_application_get_is_remote(G_APPLICATION(application_.get())) != FALSE;
  if (remote_) return {};  // the running copy does the work
  mark_startup(milestone::kGtkReady);

  auto local_dir = app_local_data_dir();
  if (!local_dir) return std::unexpected(local_dir.error());
  if (window_state_) window_state_->set_folder(*local_dir);
  // The folder holds the site's cookies and storage: it is made the user's
  // alone before WebKit's data manager exists (which would create it open to
  // everyone), and what an earlier run left there is closed up too.
  if (auto made = make_private_tree(*local_dir); !made) {
    g_printerr("[Velto] Could not make the data folder %s private: %s\n", local_dir->c_str(),
               made.error().c_str());
  }
  web_contexts_ = std::make_unique<WebContexts>(context_, *local_dir);
  web_contexts_->on_context_created([this](WebKitWebContext* context) {
    watch_webview_downloads(*this, context);
  });

  set_default_window_icons();

  // Ending the process by signal still saves state, as a quit would.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    signal_sources_.push_back(g_unix_signal_add(signal, +[](gpointer data) -> gboolean {
      static_cast<App*>(data)->exit();
      return G_SOURCE_CONTINUE;
    }, this));
  }

  if (setup_hook_) {
    if (auto ok = setup_hook_(*this); !ok) return ok;
  }
  return {};
}

namespace {

GdkPixbuf* pixbuf_from_resource(GResource* resources, const std::string& path) {
  GBytes* png = g_resource_lookup_data(resources, path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE,
                                       nullptr);
  if (png == nullptr) return nullptr;
  auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(png));
  g_bytes_unref(png);
  return gdk_pixbuf_new_from_stream(stream.get(), nullptr, nullptr);
}

}  // namespace

void App::set_default_window_icons() {
  if (context_.resources == nullptr) return;
  // Every window (and the window switcher) shows the app's own icon.  The
  // build scales it to a list of sizes: window managers pick the one they
  // draw, and one very large icon alone is more than an X property holds.
  constexpr const char* kFolder = "/app/velto/window-icons/";
  GList* icons = nullptr;
  if (g_auto(GStrv) names = g_resource_enumerate_children(context_.resources, kFolder,
                                                          G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr)) {
    for (char** name = names; *name != nullptr; ++name) {
      if (GdkPixbuf* icon = pixbuf_from_resource(context_.resources, std::string(kFolder) + *name)) {
        icons = g_list_append(icons, icon);
      }
    }
  }
  if (icons == nullptr) {
    if (GdkPixbuf* icon = pixbuf_from_resource(context_.resources, "/app/velto/documents/icon.png")) {
      icons = g_list_append(icons, icon);
    }
  }
  if (icons != nullptr) gtk_window_set_default_icon_list(icons);
  g_list_free_full(icons, g_object_unref);
}

bool App::is_remote() const { return remote_; }

int App::run(RunEventHook on_run_event) {
  run_event_hook_ = std::move(on_run_event);
  // Arguments are never options here; a second copy's are ignored.
  char program[] = "velto";
  char* argv[] = {program, nullptr};
  return g_application_run(G_APPLICATION(application_.get()), 1, argv);
}

void App::exit() { g_application_quit(G_APPLICATION(application_.get())); }

std::expected<void, std::string> App::restart() {
  if (auto arranged = relaunch_after_exit(); !arranged) return arranged;
  exit();
  return {};
}

std::expected<void, std::string> App::set_menu(const MenuBar& bar) {
  auto menu = AppMenu::create(*this, bar);
  if (!menu) return std::unexpected(menu.error());
  menu_ = std::move(*menu);
  for (Window* window : windows()) menu_->attach(*window);
  return {};
}

void App::report_menu_event(const std::string& id) {
  if (menu_event_hook_) menu_event_hook_(*this, id);
}

void App::report_new_tab_request() {
  if (new_tab_hook_) new_tab_hook_(*this);
}

void App::close_tab(Window& window) {
  TabGroup* group = window.tab_group();
  if (group == nullptr) return;
  if (window_state_) window_state_->track(window);
  WindowEvent event{WindowEvent::Kind::Destroyed};
  report_window_event(window, event);
  group->remove(window);
  if (group->empty()) {
    auto it = std::ranges::find_if(tab_groups_, [&](const auto& entry) {
      return entry.second.get() == group;
    });
    std::shared_ptr<TabGroup> kept = it != tab_groups_.end() ? it->second : nullptr;
    if (it != tab_groups_.end()) tab_groups_.erase(it);
    // Destroyed on the next turn: the close may have come from a button
    // inside the window.
    GtkWidget* native = GTK_WIDGET(group->window());
    g_object_ref(native);
    spawn_after(0, [native, kept] {
      gtk_widget_destroy(native);
      g_object_unref(native);
    });
  }
  forget_window(window.label());
}

void App::handle_command_line(GApplicationCommandLine* command_line) {
  if (!g_application_command_line_get_is_remote(command_line)) return;  // our own launch
  std::vector<std::string> args;
  int argc = 0;
  g_auto(GStrv) argv = g_application_command_line_get_arguments(command_line, &argc);
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
  const char* cwd = g_application_command_line_get_cwd(command_line);
  if (second_launch_hook_) second_launch_hook_(*this, args, cwd ? cwd : "");
}

void App::handle_activate() {
  if (!run_event_hook_) return;
  bool any_visible = false;
  for (Window* window : windows()) {
    if (gtk_widget_get_visible(GTK_WIDGET(window->gtk_window()))) any_visible = true;
  }
  run_event_hook_(*this, RunEvent{RunEvent::Kind::Reopen, any_visible});
}

Window* App::window(std::string_view label) const {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<Window*> App::windows() const {
  std::vector<Window*> all;
  for (const auto& [label, window] : windows_) all.push_back(window.get());
  return all;
}

Window* App::focused_window() const {
  for (const auto& [label, window] : windows_) {
    if (!gtk_window_is_active(window->gtk_window())) continue;
    // Tabs share their group's window: the one in front has the focus.
    if (window->tab_group() != nullptr && !window->tab_group()->is_current(*window)) continue;
    return window.get();
  }
  return nullptr;
}

std::expected<std::string, std::string> App::app_local_data_dir() const {
  return shell::app_local_data_dir(context_.shell_config.identifier);
}

namespace {

// A task boxed for a GLib source: run once, then freed with the source.
using Task = std::function<void()>;

gboolean run_task_once(gpointer data) {
  (*static_cast<Task*>(data))();
  return G_SOURCE_REMOVE;
}

void free_task(gpointer data) { delete static_cast<Task*>(data); }

}  // namespace

void App::run_on_main_thread(std::function<void()> task) {
  g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, &run_task_once,
                             new Task(std::move(task)), &free_task);
}

void App::spawn_after(unsigned milliseconds, std::function<void()> task) {
  g_timeout_add_full(G_PRIORITY_DEFAULT, milliseconds, &run_task_once, new Task(std::move(task)),
                     &free_task);
}

void App::report_page_load(Window& window, const PageLoadEvent& event) {
  if (page_load_hook_) page_load_hook_(window, event);
}

void App::report_window_event(Window& window, WindowEvent& event) {
  if (window_event_hook_) window_event_hook_(window, event);
}

void App::forget_window(const std::string& label) {
  auto it = windows_.find(label);
  if (it == windows_.end()) return;
  // Released on the next turn of the loop: the window's own signal handler
  // is still on the stack.
  auto* released = it->second.release();
  windows_.erase(it);
  spawn_after(0, [released] { delete released; });
}

}  // namespace velto::shell
