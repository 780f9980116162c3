#pragma once

// Path segment rules: dot segments (also in their %2e forms), Windows drive letters
// in file URLs, and removing the last segment. Paths are kept serialized, see
// UrlRecord.

#include <string>
#include <string_view>

namespace velto::url::detail {

bool is_single_dot_segment(std::string_view segment);  // "." or "%2e"
bool is_double_dot_segment(std::string_view segment);  // "..", ".%2e", "%2e.", "%2e%2e"

bool is_windows_drive_letter(std::string_view text);             // "C:" or "C|"
bool is_normalized_windows_drive_letter(std::string_view text);  // "C:"
// "C:" or "C|" followed by nothing or one of / \ ? #.
bool starts_with_windows_drive_letter(std::string_view text);

// Removes the last segment, except a file URL's lone drive letter segment.
void shorten_path(std::string& path, bool is_file_scheme);
// The first segment of a serialized list path ("" when there is none).
std::string_view first_segment(std::string_view path);

}  // namespace velto::url::detail
