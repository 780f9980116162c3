#pragma once

#include <string_view>

namespace velto {

// Hooks, menus and page permissions tell windows apart by these labels.
inline constexpr std::string_view kMainWindowLabel = "velto";
// Every other window: this prefix and a number counted from 1 in each run.
inline constexpr std::string_view kOtherWindowLabelPrefix = "velto-";

}  // namespace velto
