/*
 * Checks notification ids that pages supply, and joins a valid id to a window label to make the
 * native identifier, e.g. "main" and "x1" give "main|x1".
 */
#include "app/notification/validate_id.h"

#include <algorithm>

namespace velto {

std::optional<std::string> validate_id(std::string_view id) {
  // Length is counted in bytes, and it is checked before the characters are scanned.
  if (id.empty() || id.size() > kMaxNotificationIdLength) {
    return "Notification id must be 1-" + std::to_string(kMaxNotificationIdLength) + " characters";
  }
  // Plain ASCII ranges: a space, a "|", or any byte of a multi-byte UTF-8 character fails, so "a
  // b" is rejected.
  const bool allowed = std::ranges::all_of(id, [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
           c == '_';
  });
  if (!allowed) return std::string("Notification id must be alphanumeric, '-' or '_'");
  return std::nullopt;
}

std::string notification_identifier(std::string_view label, std::string_view id) {
  return std::string(label) + "|" + std::string(id);
}

}  // namespace velto
