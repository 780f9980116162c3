// The last-page file: any bytes give a restorable http(s) address or none, and a
// restorable address saved again restores as itself.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/navigation/last_url.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using velto::fuzz::check;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto restored = velto::restorable_url(text);
  if (!restored) return 0;
  auto again = velto::restorable_url(*restored);
  check(again.has_value(), "a restorable address is not restorable once saved", *restored);
  check(*again == *restored, "a saved address restores differently", *restored + " -> " + *again);
  return 0;
}
