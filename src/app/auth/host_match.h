#pragma once

#include <string_view>

namespace velto {

// Whether two host names name the same host.  Letter case and trailing dots
// do not count ("Example.COM." is "example.com"), and an IPv6 address matches
// with or without its brackets, since the engine reports hosts in both forms.
bool is_same_host(std::string_view a, std::string_view b);

}  // namespace velto
