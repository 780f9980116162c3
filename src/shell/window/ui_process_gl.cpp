#include "shell/window/ui_process_gl.h"

#include <glib.h>

#include "shell/window/rendering_policy.h"

namespace velto::shell {

namespace {

constexpr const char* kToolkitSwitch = "GDK_GL";
// The GL dispatch library (libglvnd) reads its EGL vendors from these files;
// an empty file names none, so making an EGL display fails at once, without
// loading a driver.
constexpr const char* kEngineVendors = "__EGL_VENDOR_LIBRARY_FILENAMES";

struct Hidden {
  bool toolkit = false;
  bool engine = false;
};

Hidden& hidden() {
  static Hidden state;
  return state;
}

// Sets the variable unless the user already did; true when it was set here.
bool set_unless_given(const char* name, const char* value) {
  if (g_getenv(name) != nullptr) return false;
  return g_setenv(name, value, FALSE) != FALSE;
}

// GTK will open an X11 display.  Only there has a process without GL been
// tried; on Wayland everything stays as it was.
bool display_is_x11() {
  const char* backend = g_getenv("GDK_BACKEND");
  if (backend != nullptr && *backend != '\0') return g_str_has_prefix(backend, "x11");
  return g_getenv("WAYLAND_DISPLAY") == nullptr && g_getenv("DISPLAY") != nullptr;
}

}  // namespace

void keep_gl_out_of_this_process() {
  if (chosen_acceleration() != Acceleration::Never || !display_is_x11()) return;
  hidden().toolkit = set_unless_given(kToolkitSwitch, "disable");
  hidden().engine = set_unless_given(kEngineVendors, "/dev/null");
}

void toolkit_initialised() {
  if (!hidden().toolkit) return;
  g_unsetenv(kToolkitSwitch);
  hidden().toolkit = false;
}

void engine_initialised() {
  if (!hidden().engine) return;
  g_unsetenv(kEngineVendors);
  hidden().engine = false;
}

}  // namespace velto::shell
