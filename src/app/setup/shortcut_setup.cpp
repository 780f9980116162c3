/*
 * Parses the configured shortcut and builds a global shortcut service whose callback toggles all
 * windows. It then registers and keeps that service in the app and binds the key. Each failure is
 * logged and ends the setup quietly.
 */
#include "app/setup/shortcut_setup.h"

#include <cstdio>
#include <memory>

#include "app/setup/shortcut_debounce.h"
#include "app/setup/window_operations.h"
#include "shell/desktop/global_shortcut.h"
#include "util/accelerator/accelerator.h"

namespace velto {

void setup_activation_shortcut(shell::App& app, const std::string& shortcut,
                               const StartupRevealed& revealed) {
  if (shortcut.empty()) return;
  auto accelerator = parse_accelerator(shortcut);
  if (!accelerator) {
    std::fprintf(stderr, "[Velto] Invalid activation shortcut '%s': %s\n", shortcut.c_str(),
                 accelerator.error().c_str());
    return;
  }
  // The debounce starts at setup time, so triggers in the first 300 ms are ignored.
  auto debounce = std::make_shared<ShortcutDebounce>(ShortcutDebounce::Clock::now());
  auto service = shell::GlobalShortcutService::create(
      [&app, revealed, debounce, configured = *accelerator](
          const Accelerator& fired, shell::GlobalShortcutService::KeyState) {
        // Presses and releases alike: the 300 ms window is the only filter.
        if (!debounce->accept(ShortcutDebounce::Clock::now())) return;
        // Only the configured accelerator acts; any other is dropped.
        if (fired != configured) return;
        mark_startup_revealed(revealed);
        toggle_all_windows(app);
      });
  if (!service) {
    std::fprintf(stderr,
                 "[Velto] Failed to register global shortcut plugin '%s': %s; continuing without "
                 "it.\n",
                 shortcut.c_str(), service.error().c_str());
    return;
  }
  // The app holds the service, so it lives as long as the app; a failed bind below leaves it held
  // but with no key.
  std::shared_ptr<shell::GlobalShortcutService> running = std::move(*service);
  app.register_service("global-shortcut");
  app.manage(running);
  if (auto bound = running->register_shortcut(*accelerator); !bound) {
    std::fprintf(stderr, "[Velto] Failed to bind global shortcut '%s': %s\n", shortcut.c_str(),
                 bound.error().c_str());
  }
}

}  // namespace velto
