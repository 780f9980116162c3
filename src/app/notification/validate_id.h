#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velto {

inline constexpr std::size_t kMaxNotificationIdLength = 64;

// A page's notification id: 1 to 64 bytes of ASCII letters, digits, "-" and
// "_".  Nothing when valid, otherwise the message that says why not.
std::optional<std::string> validate_id(std::string_view id);

// The native identifier of a window's notification: "label|id".
std::string notification_identifier(std::string_view label, std::string_view id);

}  // namespace velto
