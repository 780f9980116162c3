/*
 * Maps page command names to handlers that read the invocation's arguments, act on the app or the
 * calling window, and settle the call with resolve or reject. make_command_table returns a handler
 * that looks the name up in the fixed kCommands map and reports whether it took the call. The
 * badge commands share the process-wide counter, so increment_dock_badge counts on from the last
 * number that was set. The handlers defined here return right after rejecting, so on those paths a
 * call is settled at most once.
 */
#include "app/invoke/command_table.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string_view>

#include "app/invoke/badge.h"
#include "app/invoke/download_command.h"
#include "app/navigation/history_step.h"
#include "app/notification/notifications.h"
#include "shell/bridge/invocation_args.h"

namespace velto {

namespace {

using shell::Invocation;

// Zoom factors are clamped to this range; 100 percent is a factor of 1.0.
constexpr double kMinZoom = 0.3;
constexpr double kMaxZoom = 2.0;

void answer_badge(const Invocation& call, std::expected<void, std::string> dispatched) {
  if (!dispatched) return call.reject("Failed to dispatch dock badge update: " + dispatched.error());
  call.resolve();
}

void increment_dock_badge(shell::App& app, const Invocation& call) {
  // Counts on from the stored value: after set_dock_badge with 5 the next increment shows 6, and
  // after a label or a clear, both of which store 0, it shows 1.
  const std::int64_t next = incremented_badge_count(badge_counter());
  store_badge_counter(next);
  answer_badge(call, apply_badge_count(app, next));
}

void set_dock_badge(shell::App& app, const Invocation& call) {
  auto count = shell::arg_optional_integer(call, "count");
  if (!count) return call.reject(count.error());
  // A missing count, or one outside 1 to 99999, removes the badge, so the counter is reset to 0 to
  // match the display; the raw count is still passed on so that apply_badge_count reaches the same
  // decision.
  const bool shown = *count && **count >= 1 && **count <= kMaxBadgeCount;
  store_badge_counter(shown ? **count : 0);
  answer_badge(call, apply_badge_count(app, *count));
}

void set_dock_badge_label(shell::App& app, const Invocation& call) {
  auto text = shell::arg_optional_string(call, "label");
  if (!text) return call.reject(text.error());
  store_badge_counter(0);  // also when the label is refused
  auto label = badge_label_from_text(*text);
  if (!label) return call.reject(label.error());
  answer_badge(call, apply_badge_label(app, *label));
}

void clear_dock_badge(shell::App& app, const Invocation& call) {
  store_badge_counter(0);
  answer_badge(call, apply_badge_label(app, std::nullopt));
}

void update_theme_mode(shell::App& app, const Invocation& call) {
  auto mode = shell::arg_string(call, "mode");
  if (!mode) return call.reject(mode.error());
  // Any mode other than "dark" selects the light theme.
  const shell::Theme theme = *mode == "dark" ? shell::Theme::Dark : shell::Theme::Light;
  // Deferred with a zero delay; the call resolves only after every window has its theme, and app
  // is held by reference inside the lambda.
  app.spawn_after(0, [&app, call, theme] {
    for (shell::Window* window : app.windows()) window->set_theme(theme);
    call.resolve();
  });
}

void set_zoom(shell::App&, const Invocation& call) {
  auto percent = shell::arg_number(call, "percent");
  if (!percent) return call.reject(percent.error());
  // 250 percent gives 2.5 and is clamped to 2.0; 10 percent gives 0.1 and is raised to 0.3.
  const double factor = std::clamp(*percent / 100.0, kMinZoom, kMaxZoom);
  if (auto set = call.window().set_zoom(factor); !set) {
    return call.reject("Failed to set zoom: " + set.error());
  }
  call.resolve();
}

void webview_navigate(shell::App&, const Invocation& call) {
  auto action = shell::arg_string(call, "action");
  if (!action) return call.reject(action.error());
  if (*action == "reload") {
    // A failed reload is only logged, and the call still resolves.
    if (auto reloaded = call.window().reload(); !reloaded) {
      std::fprintf(stderr, "[Velto] Failed to reload webview: %s\n", reloaded.error().c_str());
    }
  } else if (*action == "back" || *action == "forward") {
    history_step(call.window(), *action == "back");
  } else {
    return call.reject("Unknown webview_navigate action '" + *action +
                       "' (expected reload|back|forward)");
  }
  call.resolve();
}

void set_title_bar_color(shell::App&, const Invocation& call) {
  auto red = shell::arg_integer(call, "red", 0, 255);
  if (!red) return call.reject(red.error());
  auto green = shell::arg_integer(call, "green", 0, 255);
  if (!green) return call.reject(green.error());
  auto blue = shell::arg_integer(call, "blue", 0, 255);
  if (!blue) return call.reject(blue.error());
  // Each channel was range-checked to 0 to 255 above, so the unsigned casts cannot wrap.
  call.window().set_title_bar_color(static_cast<unsigned>(*red), static_cast<unsigned>(*green),
                                    static_cast<unsigned>(*blue));
  call.resolve();
}

using Command = void (*)(shell::App&, const Invocation&);

// Keys are views of string literals, so they stay valid for the program's life; the map's sorted
// key order is also the order in which app_command_names lists them.
const std::map<std::string_view, Command> kCommands = {
    {"download_file", download_file},
    {"send_notification", send_notification},
    {"close_notification", close_notification},
    {"increment_dock_badge", increment_dock_badge},
    {"set_dock_badge", set_dock_badge},
    {"set_dock_badge_label", set_dock_badge_label},
    {"clear_dock_badge", clear_dock_badge},
    {"update_theme_mode", update_theme_mode},
    {"set_zoom", set_zoom},
    {"webview_navigate", webview_navigate},
    {"set_title_bar_color", set_title_bar_color},
};

}  // namespace

shell::CommandHandler make_command_table(shell::App& app) {
  // Returns false for unknown names so the bridge can answer them; app is captured by reference
  // and must outlive the returned handler.
  return [&app](const Invocation& call) {
    auto it = kCommands.find(call.command());
    if (it == kCommands.end()) return false;
    it->second(app, call);
    return true;
  };
}

std::vector<std::string_view> app_command_names() {
  std::vector<std::string_view> names;
  for (const auto& [name, command] : kCommands) names.push_back(name);
  return names;
}

}  // namespace velto
