// The config documents an app is built from: the app document and the window shell's
// settings. Any text is accepted or refused with an error, and an accepted app
// document turns into a page object whose configuration part is valid JSON.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/config/config_parser.h"
#include "app/config/page_object.h"
#include "fuzz_check.h"
#include "shell/shell_config.h"
#include "util/json/json_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using velto::fuzz::check;
  std::string_view text(reinterpret_cast<const char*>(data), size);

  if (auto config = velto::parse_velto_config(text)) {
    for (const auto& window : config->windows) {
      std::string json = velto::window_config_json(window);
      auto reread = velto::json::parse(json);
      check(reread.has_value(), "a window's page object is not valid JSON",
            json + (reread ? "" : ": " + reread.error().description));
      (void)velto::page_object_text(window);
    }
  }
  (void)velto::shell::parse_shell_config(text);
  return 0;
}
