/*
 * Implements the shell's own "plugin:" commands for pages: a static table maps each full command
 * name to a handler that acts on the calling window through GTK or WebKit and answers the
 * Invocation. run_shell_command looks a call up in that table and reports whether it was found,
 * leaving the "not found" answer to its caller; shell_command_names lists the table's keys.
 * Handlers that read arguments reject through the invocation_args getters before touching the
 * window.
 */
#include "shell/bridge/shell_commands.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <map>
#include <string_view>

#include "shell/app.h"
#include "shell/bridge/invocation_args.h"
#include "shell/desktop/opener.h"

namespace velto::shell {

namespace {

// A page that asks for fullscreen is told when the window manager has done
// it; one that never answers gets an error instead of a promise that hangs.
constexpr unsigned kFullscreenTimeoutMs = 3000;

// When the window already has the requested state, the call resolves with no change. The callback
// holds a copy of the invocation; copies share one reply, so only the first answer is sent.
void set_fullscreen(const Invocation& call) {
  auto value = arg_bool(call, "value");
  if (!value) return call.reject(value.error());
  Window& window = call.window();
  if (window.fullscreen_state() == *value) return call.resolve();
  window.when_fullscreen_is(*value, kFullscreenTimeoutMs, [call, want = *value](bool reached) {
    if (reached) {
      call.resolve();
    } else {
      call.reject(want ? "The window did not enter fullscreen" : "The window did not leave fullscreen");
    }
  });
  window.set_fullscreen(*value);
}

// The path goes to the desktop's default handler; an error from it becomes the rejection text.
void open_address(const Invocation& call) {
  auto path = arg_string(call, "path");
  if (!path) return call.reject(path.error());
  auto opened = open_with_default_handler(*path);
  if (!opened) return call.reject(opened.error());
  call.resolve();
}

using Handler = std::function<void(const Invocation&)>;

// Built once, on first use, as a function-local static; its keys view string literals, so they
// stay valid for the whole run.
const std::map<std::string_view, Handler>& handlers() {
  static const std::map<std::string_view, Handler> table = {
      {"plugin:window|is_fullscreen",
       [](const Invocation& c) { c.resolve(c.window().fullscreen_state()); }},
      {"plugin:window|set_fullscreen", set_fullscreen},
      {"plugin:window|start_dragging",
       [](const Invocation& c) {
         c.window().start_dragging();
         c.resolve();
       }},
      {"plugin:window|toggle_maximize",
       [](const Invocation& c) {
         GtkWindow* w = c.window().gtk_window();
         if (c.window().maximized_state()) gtk_window_unmaximize(w); else gtk_window_maximize(w);
         c.resolve();
       }},
      {"plugin:window|maximize",
       [](const Invocation& c) {
         gtk_window_maximize(c.window().gtk_window());
         c.resolve();
       }},
      {"plugin:window|minimize",
       [](const Invocation& c) {
         gtk_window_iconify(c.window().gtk_window());
         c.resolve();
       }},
      {"plugin:window|close",
       [](const Invocation& c) {
         // The reply is sent before the window is asked to close.
         c.resolve();
         c.window().request_close();
       }},
      {"plugin:window|set_resizable",
       [](const Invocation& c) {
         auto value = arg_bool(c, "value");
         if (!value) return c.reject(value.error());
         gtk_window_set_resizable(c.window().gtk_window(), *value);
         c.resolve();
       }},
      {"plugin:window|theme",
       [](const Invocation& c) {
         // Reads GTK's prefer-dark setting and answers with the JSON string "dark" or "light".
         gboolean dark = FALSE;
         g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark,
                      nullptr);
         c.resolve(dark ? "dark" : "light");
       }},
      {"plugin:webview|toggle_devtools",
       [](const Invocation& c) {
         // Developer extras are off until someone opens the inspector.
         WebKitSettings* settings = webkit_web_view_get_settings(c.window().webview());
         webkit_settings_set_enable_developer_extras(settings, TRUE);
         // The inspector counts as open when it has a web view of its own; the command closes it
         // then and shows it otherwise.
         WebKitWebInspector* inspector = webkit_web_view_get_inspector(c.window().webview());
         if (webkit_web_inspector_get_web_view(inspector) != nullptr) {
           webkit_web_inspector_close(inspector);
         } else {
           webkit_web_inspector_show(inspector);
         }
         c.resolve();
       }},
      {"plugin:webview|print",
       [](const Invocation& c) {
         // run_dialog returns once the dialog is dismissed, and the call resolves whether the user
         // printed or cancelled.
         auto print = GObjectPtr<WebKitPrintOperation>::adopt(
             webkit_print_operation_new(c.window().webview()));
         webkit_print_operation_run_dialog(print.get(), c.window().gtk_window());
         c.resolve();
       }},
      {"plugin:shell|open", open_address},
  };
  return table;
}

}  // namespace

// Returns false only for a command missing from the table; a handler that rejects still counts as
// found.
bool run_shell_command(const Invocation& call) {
  auto it = handlers().find(call.command());
  if (it == handlers().end()) return false;
  it->second(call);
  return true;
}

std::vector<std::string_view> shell_command_names() {
  std::vector<std::string_view> names;
  for (const auto& [name, handler] : handlers()) names.push_back(name);
  return names;
}

}  // namespace velto::shell
