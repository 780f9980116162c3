/*
 * Grabs system-wide key combinations through keybinder on X11 and sends each press to one handler,
 * with the accelerator that fired. create sets up keybinder once per process. register_shortcut
 * binds one combination per call, and the destructor unbinds them all.
 */
#include "shell/desktop/global_shortcut.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <keybinder.h>

namespace velto::shell {

// Each binding sits on the heap, so its address, given to keybinder as user data, stays fixed
// while bindings_ grows.
struct GlobalShortcutService::Binding {
  GlobalShortcutService* service;
  Accelerator accelerator;
  std::string keystring;
};

namespace {

bool x11_display() {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  return display != nullptr && GDK_IS_X11_DISPLAY(display);
#else
  return false;
#endif
}

}  // namespace

GlobalShortcutService::GlobalShortcutService(Handler handler) : handler_(std::move(handler)) {}

std::expected<std::unique_ptr<GlobalShortcutService>, std::string> GlobalShortcutService::create(
    Handler handler) {
  if (gdk_display_get_default() == nullptr) return std::unexpected("there is no display");
  // Shared by every service: keybinder is set up at most once per process, and not at all outside
  // X11, where create still succeeds.
  static bool initialized = false;
  if (!initialized && x11_display()) {
    keybinder_init();
    // Raw accelerators: with the default "cooked" ones keybinder folds Shift
    // into the key (H instead of Shift+h) and Ctrl+Shift+H never fires.
    keybinder_set_use_cooked_accelerators(FALSE);
    initialized = true;
  }
  return std::unique_ptr<GlobalShortcutService>(new GlobalShortcutService(std::move(handler)));
}

GlobalShortcutService::~GlobalShortcutService() {
  for (const auto& binding : bindings_) keybinder_unbind_all(binding->keystring.c_str());
}

std::expected<void, std::string> GlobalShortcutService::register_shortcut(
    const Accelerator& accelerator) {
  if (!x11_display()) {
    return std::unexpected(
        "system-wide shortcuts need an X11 display; this session (Wayland) offers no way to grab "
        "keys");
  }
  auto binding = std::make_unique<Binding>(Binding{this, accelerator, to_gtk_accelerator(accelerator)});
  const bool bound = keybinder_bind(
      binding->keystring.c_str(),
      [](const char*, void* data) {
        // data is the Binding passed to keybinder_bind below, which the service keeps until it is
        // destroyed.
        auto* fired = static_cast<Binding*>(data);
        // The grab reports presses only.
        if (fired->service->handler_) fired->service->handler_(fired->accelerator, KeyState::Pressed);
      },
      binding.get());
  if (!bound) {
    return std::unexpected("the key combination " + binding->keystring +
                           " cannot be grabbed (another application may hold it)");
  }
  // Kept only when the grab succeeded; a failed binding is freed on return.
  bindings_.push_back(std::move(binding));
  return {};
}

}  // namespace velto::shell
