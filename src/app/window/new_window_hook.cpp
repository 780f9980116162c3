/*
 * Decides what happens when a page asks for a new window. The returned hook declines by returning
 * null, or it builds a visible window under the next label from the shared multi-window state,
 * focuses it and returns it.
 */
#include "app/window/new_window_hook.h"

#include <cstdio>

#include "app/setup/multi_window_state.h"
#include "app/window/build_window.h"
#include "url/url.h"

namespace velto {

bool is_blank_page(std::string_view text) {
  auto parsed = url::parse(text);
  // Matches only an address that parses with scheme "about" and path "blank"; text that does not
  // parse is never blank.
  return parsed && parsed->scheme() == "about" && parsed->pathname() == "blank";
}

shell::NewWindowHook make_new_window_hook(shell::App& app, const VeltoConfig& config,
                                          const shell::ShellConfig& shell_config,
                                          bool new_window) {
  return [&app, config, shell_config, new_window](
             shell::Window&, const shell::NewWindowRequest& request) -> shell::Window* {
    // With new windows off, a request for an https address is declined here, while "about:blank"
    // still goes on.
    if (!new_window && !is_blank_page(request.url)) return nullptr;
    auto registry = app.state<MultiWindowState>();
    // Without the multi-window state in the app there is no source of labels, so the request is
    // declined.
    if (!registry) return nullptr;
    const std::string label = registry->next_label();
    auto window = build_window(app, config, shell_config,
                               WindowBuildOptions{request.url, request.features, label, true});
    if (!window) {
      std::fprintf(stderr, "[Velto] Failed to open requested window: %s\n",
                   window.error().c_str());
      return nullptr;
    }
    auto parsed = url::parse(request.url);
    // The title is the address's host, or the raw address when it has no host or does not parse,
    // so "about:blank" gets its full text as the title.
    const auto host = parsed ? parsed->host() : std::nullopt;
    (*window)->set_title(host && !host->empty() ? std::string(*host) : request.url);
    (*window)->set_focus();
    return *window;
  };
}

}  // namespace velto
