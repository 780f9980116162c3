// Reading the last-page file's text, apart from the file itself so that it can be
// checked on its own.
#include "app/navigation/last_url.h"
#include "url/url.h"

namespace velto {

std::optional<std::string> restorable_url(std::string_view text) {
  auto parsed = url::parse(text);
  if (!parsed || (parsed->scheme() != "http" && parsed->scheme() != "https")) return std::nullopt;
  return parsed->href();
}

}  // namespace velto
