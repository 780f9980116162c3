/*
 * Tests for the download toast messages. The language is chosen from the page's language if one is
 * given, and otherwise from locale variables read through an injected lookup. There are also tests
 * for the script that shows a toast.
 */
#include "util/download/download_messages.h"

#include <gtest/gtest.h>

#include <map>

namespace velto {
namespace {

// A fake environment backed by a copied map. Names not in the map read as unset.
EnvironmentLookup environment(std::map<std::string, std::string> values) {
  return [values](const char* name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(DownloadMessages, EveryKindInBothLanguages) {
  const auto none = environment({});
  const std::optional<std::string> zh = "zh-CN";
  EXPECT_EQ(get_download_message_with_lang(DownloadMessage::Started, std::nullopt, none),
            "Start downloading~");
  EXPECT_EQ(get_download_message_with_lang(DownloadMessage::Saved, std::nullopt, none),
            "Download successful, saved to download directory~");
  EXPECT_EQ(get_download_message_with_lang(DownloadMessage::Failed, std::nullopt, none),
            "Download failed~");
  EXPECT_EQ(get_download_message_with_lang(DownloadMessage::CannotSave, std::nullopt, none),
            "Cannot save to the download directory~");
  EXPECT_EQ(get_download_message_with_lang(DownloadMessage::Started, zh, none), "开始下载中~");
  EXPECT_EQ(get_download_message_with_lang(DownloadMessage::Saved, zh, none),
            "下载成功，已保存到下载目录~");
  EXPECT_EQ(get_download_message_with_lang(DownloadMessage::Failed, zh, none), "下载失败~");
  EXPECT_EQ(get_download_message_with_lang(DownloadMessage::CannotSave, zh, none),
            "无法保存到下载目录~");
}

// A given page language decides even when `LANG` is Chinese. The match is case-sensitive: `zh` and
// `-CN`, `-HK` and `-TW` count as Chinese, while `ZH`, `hk` and the empty string give English.
TEST(DownloadMessages, ThePageLanguageDecidesCaseSensitively) {
  const auto chinese_env = environment({{"LANG", "zh_CN.UTF-8"}});
  const std::pair<const char*, bool> cases[] = {
      {"zh", true}, {"zh-TW", true}, {"en-HK", true}, {"fr-CN", true},
      {"ZH", false}, {"en-US", false}, {"", false}, {"hk", false},
  };
  for (const auto& [language, chinese] : cases) {
    EXPECT_EQ(get_download_message_with_lang(DownloadMessage::Failed, std::string(language),
                                             chinese_env),
              chinese ? "下载失败~" : "Download failed~")
        << language;
  }
}

// The cases show the variables read in the order `LANG`, `LC_ALL`, `LANGUAGE`. The first one set,
// even to an empty value, decides. With none set, English is used.
TEST(DownloadMessages, TheFirstSetVariableDecides) {
  struct Case {
    std::map<std::string, std::string> env;
    bool chinese;
  } cases[] = {
      {{{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "en"}}, true},
      {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "zh_CN.UTF-8"}}, false},
      {{{"LC_ALL", "zh_TW"}, {"LANGUAGE", "en"}}, true},
      {{{"LANG", ""}, {"LC_ALL", "zh_CN"}}, false},  // an empty value still decides
      {{{"LANGUAGE", "zh"}}, true},
      {{}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(get_download_message_with_lang(DownloadMessage::Started, std::nullopt,
                                             environment(c.env)),
              c.chinese ? "开始下载中~" : "Start downloading~");
  }
}

TEST(DownloadMessages, ToastScriptCallsThePageFunction) {
  EXPECT_EQ(toast_script("Download failed~"), "veltoToast(\"Download failed~\");");
}

}  // namespace
}  // namespace velto
