// The URL parser, with and without a base: no input may crash it, and a URL's
// serialization must read back as the same serialization.
//
// Input: one URL, or "base\ninput" when the first line parses as a base.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "url/url.h"

namespace {

using velto::fuzz::check;

void check_round_trip(const velto::url::Url& url) {
  const std::string& href = url.href();
  auto again = velto::url::parse(href);
  check(again.has_value(), "a serialized URL does not parse", href);
  check(again->href() == href, "a serialized URL reads back differently", href + " -> " + again->href());
  // The accessors are views into the serialization; reading them must be safe.
  (void)url.origin();
  (void)url.host();
  (void)url.pathname();
  (void)url.search();
  (void)url.hash();
  check(url.same_origin(*again) == (url.origin() != "null"), "same_origin disagrees with origin",
        href);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  auto alone = velto::url::parse(text);
  if (alone) check_round_trip(*alone);

  auto [first, rest] = velto::fuzz::split_at_newline(text);
  if (rest.data() != nullptr) {
    if (auto base = velto::url::parse(first)) {
      check_round_trip(*base);
      if (auto relative = velto::url::parse(rest, *base)) check_round_trip(*relative);
    }
  }
  return 0;
}
