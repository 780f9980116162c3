#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "shell/desktop/tray_event.h"

namespace velto {

enum class TrayLanguage { English, SimplifiedChinese, TraditionalChinese };

// The language of the tray menu for the user's first preferred language
// ("zh-Hant-TW", "zh_CN.UTF-8", "en-US"; none when the user has none).
TrayLanguage tray_language_for(std::optional<std::string_view> preferred);

// The tray menu's items in order: New Window (only with several windows
// allowed), Hide, Show and Quit.
std::vector<shell::TrayMenuEntry> tray_menu_entries(TrayLanguage language, bool multi_window);

}  // namespace velto
