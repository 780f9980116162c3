/*
 * Checks the tray menu's language choice and its contents. tray_language_for maps the first
 * preferred language tag, or none, to one of three TrayLanguage values. tray_menu_entries builds
 * the entries for a language and a flag that controls whether a new-window item appears. ids and
 * labels pull one field from each entry so whole menus can be compared.
 */
#include "app/setup/tray_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velto {
namespace {

TEST(TrayLanguage, FollowsTheFirstPreferredLanguage) {
  struct Case {
    const char* preferred;
    TrayLanguage language;
  };
  // From the rows: only a first subtag of exactly "zh", in any case and with - or _ separators,
  // picks Chinese. Hant or a TW, HK or MO region makes it Traditional, and anything else
  // Simplified. An encoding after a dot and a modifier after @ are ignored. Other codes such as
  // yue or zho, and the C or empty locale, fall back to English.
  const Case cases[] = {
      {"zh-Hant-TW", TrayLanguage::TraditionalChinese},
      {"zh-TW", TrayLanguage::TraditionalChinese},
      {"zh-HK", TrayLanguage::TraditionalChinese},
      {"zh_MO", TrayLanguage::TraditionalChinese},
      {"ZH-tw", TrayLanguage::TraditionalChinese},
      {"zh_TW.UTF-8", TrayLanguage::TraditionalChinese},
      {"zh_HK.Big5@stroke", TrayLanguage::TraditionalChinese},
      {"zh-Hans-CN", TrayLanguage::SimplifiedChinese},
      {"zh-CN", TrayLanguage::SimplifiedChinese},
      {"zh", TrayLanguage::SimplifiedChinese},
      {"zh_CN.UTF-8", TrayLanguage::SimplifiedChinese},
      {"zh_SG", TrayLanguage::SimplifiedChinese},
      // "twn" is not "tw": only whole parts count.
      {"zh-twn", TrayLanguage::SimplifiedChinese},
      {"en-US", TrayLanguage::English},
      {"ja", TrayLanguage::English},
      {"yue-Hant-HK", TrayLanguage::English},
      {"zho-TW", TrayLanguage::English},
      {"C", TrayLanguage::English},
      {"", TrayLanguage::English},
  };
  for (const auto& [preferred, language] : cases) {
    EXPECT_EQ(tray_language_for(std::string_view(preferred)), language) << preferred;
  }
  // No preferred language at all also gives English.
  EXPECT_EQ(tray_language_for(std::nullopt), TrayLanguage::English);
}

// Entry ids in menu order.
std::vector<std::string> ids(const std::vector<shell::TrayMenuEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& entry : entries) out.push_back(entry.id);
  return out;
}

// Entry labels in menu order.
std::vector<std::string> labels(const std::vector<shell::TrayMenuEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& entry : entries) out.push_back(entry.label);
  return out;
}

TEST(TrayMenu, ItemsInOrderWithTheirLabels) {
  using L = std::vector<std::string>;
  // Every language uses the order new window, hide, show, quit.
  EXPECT_EQ(labels(tray_menu_entries(TrayLanguage::English, true)),
            (L{"New Window", "Hide", "Show", "Quit"}));
  EXPECT_EQ(labels(tray_menu_entries(TrayLanguage::SimplifiedChinese, true)),
            (L{"新建窗口", "隐藏", "显示", "退出"}));
  EXPECT_EQ(labels(tray_menu_entries(TrayLanguage::TraditionalChinese, true)),
            (L{"新增視窗", "隱藏", "顯示", "結束"}));
  // Ids are compared separately from labels, in the same order.
  EXPECT_EQ(ids(tray_menu_entries(TrayLanguage::English, true)),
            (L{"tray_new_window", "hide_app", "show_app", "quit"}));
}

TEST(TrayMenu, NoNewWindowItemWithOneWindow) {
  using L = std::vector<std::string>;
  // With the flag false the new-window entry is left out and the rest keep their order.
  EXPECT_EQ(ids(tray_menu_entries(TrayLanguage::TraditionalChinese, false)),
            (L{"hide_app", "show_app", "quit"}));
  EXPECT_EQ(labels(tray_menu_entries(TrayLanguage::English, false)), (L{"Hide", "Show", "Quit"}));
}

}  // namespace
}  // namespace velto
