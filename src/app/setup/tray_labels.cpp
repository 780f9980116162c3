/*
 * Picks the tray menu's language from a locale string and builds the entries in that language. The
 * entries are an optional New Window, then Hide, Show and Quit, each with a fixed id.
 */
#include "app/setup/tray_labels.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace velto {

namespace {

struct TrayItemText {
  const char* id;
  const char* english;
  const char* simplified;
  const char* traditional;
};

constexpr TrayItemText kNewWindow{"tray_new_window", "New Window", "新建窗口", "新增視窗"};
constexpr TrayItemText kAlwaysPresent[] = {
    {"hide_app", "Hide", "隐藏", "隱藏"},
    {"show_app", "Show", "显示", "顯示"},
    {"quit", "Quit", "退出", "結束"},
};

shell::TrayMenuEntry entry(const TrayItemText& text, TrayLanguage language) {
  switch (language) {
    case TrayLanguage::SimplifiedChinese: return {text.id, text.simplified};
    case TrayLanguage::TraditionalChinese: return {text.id, text.traditional};
    case TrayLanguage::English: break;
  }
  return {text.id, text.english};
}

}  // namespace

TrayLanguage tray_language_for(std::optional<std::string_view> preferred) {
  if (!preferred) return TrayLanguage::English;
  // The locale is lowered and split at "-", "_", "." and "@". "zh_TW.UTF-8" becomes zh, tw, utf, 8
  // and gives Traditional Chinese, while "zh_CN.UTF-8" gives Simplified.
  std::string lowered(*preferred);
  std::ranges::transform(lowered, lowered.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::vector<std::string_view> parts;
  std::string_view rest = lowered;
  while (true) {
    const std::size_t at = rest.find_first_of("-_.@");
    parts.push_back(rest.substr(0, at));
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + 1);
  }
  // Only an exact first part "zh" selects Chinese; an empty string leaves one empty part and gives
  // English.
  if (parts.front() != "zh") return TrayLanguage::English;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    // Any later part naming hant or the tw, hk or mo region picks Traditional; otherwise Chinese
    // means Simplified.
    if (part == "hant" || part == "tw" || part == "hk" || part == "mo") {
      return TrayLanguage::TraditionalChinese;
    }
  }
  return TrayLanguage::SimplifiedChinese;
}

std::vector<shell::TrayMenuEntry> tray_menu_entries(TrayLanguage language, bool multi_window) {
  std::vector<shell::TrayMenuEntry> entries;
  // Multi-window apps get New Window first.
  if (multi_window) entries.push_back(entry(kNewWindow, language));
  for (const TrayItemText& text : kAlwaysPresent) entries.push_back(entry(text, language));
  return entries;
}

}  // namespace velto
