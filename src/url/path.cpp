/*
 * Classifies path segments for dot-segment and Windows drive letter handling and trims serialized
 * paths, where each segment is stored after its own "/", so "/a/b" holds the segments a and b.
 */
#include "url/path.h"

namespace velto::url::detail {
namespace {

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_encoded_dot(std::string_view text) {
  return text.size() == 3 && text[0] == '%' && text[1] == '2' && (text[2] == 'e' || text[2] == 'E');
}

}  // namespace

bool is_single_dot_segment(std::string_view segment) {
  return segment == "." || is_encoded_dot(segment);
}

bool is_double_dot_segment(std::string_view segment) {
  switch (segment.size()) {
    case 2:
      return segment == "..";
    case 4:
      // Four characters can only be a literal dot next to one "%2e", in either order.
      return (segment[0] == '.' && is_encoded_dot(segment.substr(1))) ||
             (is_encoded_dot(segment.substr(0, 3)) && segment[3] == '.');
    case 6:
      return is_encoded_dot(segment.substr(0, 3)) && is_encoded_dot(segment.substr(3));
    default:
      return false;
  }
}

bool is_windows_drive_letter(std::string_view text) {
  return text.size() == 2 && is_ascii_alpha(text[0]) && (text[1] == ':' || text[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view text) {
  return text.size() == 2 && is_ascii_alpha(text[0]) && text[1] == ':';
}

bool starts_with_windows_drive_letter(std::string_view text) {
  if (text.size() < 2 || !is_windows_drive_letter(text.substr(0, 2))) return false;
  if (text.size() == 2) return true;
  char c = text[2];
  return c == '/' || c == '\\' || c == '?' || c == '#';
}

void shorten_path(std::string& path, bool is_file_scheme) {
  // A file path that is just "/C:" keeps its drive letter, so ".." cannot climb above it.
  if (is_file_scheme && path.size() == 3 && path[0] == '/' &&
      is_normalized_windows_drive_letter(std::string_view(path).substr(1))) {
    return;
  }
  std::size_t slash = path.rfind('/');
  // "/a/b" becomes "/a"; a path with no "/", including an empty one, is left alone.
  if (slash != std::string::npos) path.resize(slash);
}

std::string_view first_segment(std::string_view path) {
  if (path.empty()) return {};
  // Searching from 1 skips the leading "/": "/a/b" gives "a", and "/a" gives "a" through the npos
  // case.
  std::size_t end = path.find('/', 1);
  return path.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
}

}  // namespace velto::url::detail
