#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "util/accelerator/accelerator.h"

namespace velto::shell {

// System-wide shortcuts: key combinations that reach the app whichever
// window has the focus.  X11 lets an application grab keys on the root
// window; Wayland has no such thing, so binding fails there with a reason.
class GlobalShortcutService {
 public:
  enum class KeyState { Pressed, Released };
  using Handler = std::function<void(const Accelerator& fired, KeyState state)>;

  static std::expected<std::unique_ptr<GlobalShortcutService>, std::string> create(Handler handler);
  GlobalShortcutService(const GlobalShortcutService&) = delete;
  GlobalShortcutService& operator=(const GlobalShortcutService&) = delete;
  ~GlobalShortcutService();

  // Grabs the combination; the handler hears of every press.
  std::expected<void, std::string> register_shortcut(const Accelerator& accelerator);

 private:
  explicit GlobalShortcutService(Handler handler);

  struct Binding;
  Handler handler_;
  std::vector<std::unique_ptr<Binding>> bindings_;
};

}  // namespace velto::shell
