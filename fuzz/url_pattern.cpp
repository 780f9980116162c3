// Capability URL patterns: validating and matching any pattern against any URL is
// safe, and the pattern made for a URL's origin is valid and matches that URL.
//
// Input: "pattern\nurl".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "url/url.h"
#include "url/url_pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using velto::fuzz::check;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto [pattern, address] = velto::fuzz::split_at_newline(text);

  const bool valid = velto::url::validate_pattern(pattern).has_value();
  auto url = velto::url::parse(address);
  if (!url) return 0;

  const bool matches = velto::url::pattern_matches(pattern, *url);
  check(valid || !matches, "an invalid pattern matches", std::string(pattern));

  if (auto own = velto::url::origin_pattern(*url)) {
    auto validated = velto::url::validate_pattern(*own);
    check(validated.has_value(), "an origin pattern is invalid",
          *own + (validated ? "" : ": " + validated.error()));
    check(velto::url::pattern_matches(*own, *url), "an origin pattern misses its own URL",
          *own + " vs " + url->href());
  }
  return 0;
}
