#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace velto::shell {

// Puts exactly this text on the desktop clipboard (the one Ctrl+V pastes).
// Without a clipboard manager the text stays available while the app runs.
std::expected<void, std::string> copy_text_to_clipboard(std::string_view text);

}  // namespace velto::shell
