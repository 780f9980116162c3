#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace velto::shell {

// Hands an address to the desktop's default handler (browser, mail or phone
// application).  Only http, https, mailto and tel addresses are accepted: a
// page must never be able to open local files or start programs this way.
std::expected<void, std::string> open_with_default_handler(std::string_view address);

bool is_openable_address(std::string_view address);

}  // namespace velto::shell
