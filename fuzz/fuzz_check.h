#pragma once

// A property the fuzz targets hold the code to. A failed one prints what broke and
// aborts, which libFuzzer reports as a crash and keeps as an artifact.

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace velto::fuzz {

inline void check(bool holds, std::string_view what, std::string_view detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "[Velto] fuzz property broken: %.*s\n  %.*s\n",
               static_cast<int>(what.size()), what.data(), static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

// Splits the input at its first newline: two strings from one fuzz input.
inline std::pair<std::string_view, std::string_view> split_at_newline(std::string_view text) {
  std::size_t newline = text.find('\n');
  if (newline == std::string_view::npos) return {text, {}};
  return {text.substr(0, newline), text.substr(newline + 1)};
}

}  // namespace velto::fuzz
