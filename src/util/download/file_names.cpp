/*
 * Makes download file names. A proposed name is cut down to its last usable path piece, and a full
 * path is made unique by raising a "-n" number before the extension until lstat finds no entry.
 * next_download_candidate only computes names; check_file_or_append alone touches the disk and
 * returns an existing path unchanged when its number cannot grow.
 */
#include "util/download/file_names.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdint>
#include <limits>

namespace velto {

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

// lstat does not follow links, so a dangling symlink still counts as taken.
bool entry_exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string sanitize_download_filename(std::string_view proposed) {
  std::string_view rest = proposed;
  // Walks the pieces from the right and skips blank ones: "a/b/ " gives a blank last piece, then
  // "b".
  while (true) {
    const auto cut = rest.find_last_of("/\\");
    const std::string_view piece = trim(cut == std::string_view::npos ? rest : rest.substr(cut + 1));
    if (!piece.empty()) {
      if (piece == "." || piece == "..") return "download";
      return std::string(piece);
    }
    if (cut == std::string_view::npos) return "download";
    rest = rest.substr(0, cut);
  }
}

std::string next_download_candidate(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

  // A leading dot belongs to the stem: ".bashrc" has no extension.
  std::string stem = name;
  std::string extension;
  // dot > 0 keeps a leading dot in the stem. "a.tar.gz" splits at its last dot into stem "a.tar"
  // and extension "gz".
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
    stem = name.substr(0, dot);
    extension = name.substr(dot + 1);
  }

  std::string new_stem = stem + "-1";
  if (const auto dash = stem.rfind('-'); dash != std::string::npos) {
    std::string_view digits = std::string_view(stem).substr(dash + 1);
    // from_chars takes no sign, so the '+' is dropped first: "file-+3" is read as 3 and becomes
    // "file-4".
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::uint32_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size()) {
      // UINT32_MAX cannot be raised without wrapping, so the unchanged path is returned, which
      // ends the loop in check_file_or_append.
      if (n == std::numeric_limits<std::uint32_t>::max()) return path;
      new_stem = stem.substr(0, dash) + "-" + std::to_string(n + 1);
    }
  }
  // "/d/report-2.pdf" gives "/d/report-3.pdf", and "/d/report.pdf" gives "/d/report-1.pdf". Digits
  // too large for 32 bits fail from_chars, so those names get "-1" appended.
  return folder + new_stem + (stem == name ? "" : "." + extension);
}

std::string check_file_or_append(std::string path) {
  while (entry_exists(path)) {
    std::string next = next_download_candidate(path);
    if (next == path) return path;  // no larger number exists
    path = std::move(next);
  }
  return path;
}

}  // namespace velto
