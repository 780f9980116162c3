#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "app/config/velto_config.h"
#include "app/window/window_labels.h"
#include "shell/shell_config.h"

namespace velto {

// The window registry: what every window build needs, and the counter that
// numbers the labels of all windows other than the main one.
struct MultiWindowState {
  shell::ShellConfig shell_config;
  VeltoConfig config;
  std::atomic<std::uint32_t> window_counter{0};

  MultiWindowState(shell::ShellConfig shell, VeltoConfig app)
      : shell_config(std::move(shell)), config(std::move(app)) {}

  // "velto-1", "velto-2", ...; the counter wraps past the largest u32 to 0.
  std::string next_label() {
    const std::uint32_t n = window_counter.fetch_add(1, std::memory_order_acq_rel) + 1;
    return std::string(kOtherWindowLabelPrefix) + std::to_string(n);
  }
};

}  // namespace velto
