/*
 * Connects the tab bar's "+" to opening one more window. This goes through a process-wide atomic
 * pointer to the app, which the first remember call sets and later calls leave alone.
 */
#include "app/tab_bar/new_tab_action.h"

#include <atomic>
#include <cstdio>

#include "app/window/additional_window.h"
#include "shell/app.h"

namespace velto {

namespace {

// Set once; later windows keep the first value.
std::atomic<shell::App*> app_cell{nullptr};

void on_new_tab() {
  shell::App* app = app_cell.load(std::memory_order_acquire);
  if (app == nullptr) {
    std::fprintf(stderr, "[Velto] The tab bar + button fired before the app handle was ready.\n");
    return;
  }
  open_additional_window_safe(*app);
}

}  // namespace

void remember_app_for_new_tabs(shell::App& app) {
  shell::App* empty = nullptr;
  // Stores the app only while the cell still holds null, so any later app is ignored.
  app_cell.compare_exchange_strong(empty, &app, std::memory_order_acq_rel);
}

void install_new_tab_action(shell::App& app) {
  if (app.has_new_tab_hook()) return;
  app.on_new_tab_requested([](shell::App&) { on_new_tab(); });
}

}  // namespace velto
