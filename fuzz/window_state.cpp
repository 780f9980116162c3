// The window-state file: any text gives the records it holds (possibly none), and
// writing those records and reading them back gives the same records.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "shell/desktop/window_state_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using velto::fuzz::check;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto states = velto::shell::parse_window_states(text);
  std::string written = velto::shell::serialize_window_states(states);
  auto reread = velto::shell::parse_window_states(written);
  check(velto::shell::serialize_window_states(reread) == written,
        "window states change when written and read back", written);
  return 0;
}
