#include "shell/window/rendering_policy.h"

#include <glib.h>

#include <array>
#include <cstdlib>
#include <filesystem>

namespace velto::shell {

namespace {

constexpr std::array<std::string_view, 3> kSoftwareDrivers = {"llvmpipe", "softpipe", "swrast"};

bool is_true(std::string_view value) {
  return value == "1" || value == "true" || value == "yes";
}

// A render node is how every open-source GPU driver is reached; NVIDIA's own
// driver may expose only its own device.  Looking costs a directory listing,
// where asking GL for its renderer would load the whole GL stack into this
// process on the start-up path.
bool has_gpu_device() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return std::filesystem::exists("/dev/nvidia0", error);
}

std::string env_or_empty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::optional<Acceleration> parse_acceleration_override(std::string_view value) {
  if (value.empty() || value == "auto") return Acceleration::Auto;
  if (value == "always") return Acceleration::Always;
  if (value == "never") return Acceleration::Never;
  return std::nullopt;
}

bool renders_in_software(const GraphicsFacts& facts) {
  if (is_true(facts.libgl_always_software)) return true;
  for (std::string_view driver : kSoftwareDrivers) {
    if (facts.gallium_driver == driver) return true;
  }
  // Without a GPU device, GL is Mesa's software renderer or not there at all.
  return !facts.has_gpu_device;
}

Acceleration chosen_acceleration() {
  static const Acceleration chosen = [] {
    const std::string requested = env_or_empty("VELTO_HARDWARE_ACCELERATION");
    auto choice = parse_acceleration_override(requested);
    if (!choice) {
      g_printerr("[Velto] Ignoring VELTO_HARDWARE_ACCELERATION=%s: expected auto, always or never\n",
                 requested.c_str());
      choice = Acceleration::Auto;
    }
    if (*choice != Acceleration::Auto) return *choice;
    const GraphicsFacts facts{env_or_empty("LIBGL_ALWAYS_SOFTWARE"),
                              env_or_empty("GALLIUM_DRIVER"), has_gpu_device()};
    return renders_in_software(facts) ? Acceleration::Never : Acceleration::Auto;
  }();
  return chosen;
}

}  // namespace velto::shell
