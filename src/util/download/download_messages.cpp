/*
 * Picks the Chinese or English text of a download message and wraps a message in a call to the
 * page's veltoToast function. The environment is read through an injectable lookup, so tests can
 * supply their own variables.
 */
#include "util/download/download_messages.h"

#include <array>
#include <cstdlib>

#include "util/download/utf8_check.h"

namespace velto {

namespace {

struct Texts {
  const char* english;
  const char* chinese;
};

// Indexed by the DownloadMessage value, so the rows must stay in the enum's order, Started at 0
// through CannotSave at 3.
constexpr std::array<Texts, 4> kTexts = {{
    {"Start downloading~", "开始下载中~"},
    {"Download successful, saved to download directory~", "下载成功，已保存到下载目录~"},
    {"Download failed~", "下载失败~"},
    {"Cannot save to the download directory~", "无法保存到下载目录~"},
}};

// Any tag starting with "zh", or containing CN, TW or HK anywhere, picks Chinese: "zh-SG" and
// "en_HK" do, "en_US.UTF-8" does not.
bool selects_chinese(std::string_view tag) {
  return tag.starts_with("zh") || tag.find("CN") != std::string_view::npos ||
         tag.find("TW") != std::string_view::npos || tag.find("HK") != std::string_view::npos;
}

}  // namespace

std::optional<std::string> utf8_environment_value(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || !is_valid_utf8(value)) return std::nullopt;
  return std::string(value);
}

std::string get_download_message_with_lang(DownloadMessage kind,
                                           const std::optional<std::string>& language,
                                           const EnvironmentLookup& environment) {
  std::optional<std::string> deciding = language;
  if (!deciding) {
    // An empty value still counts as set, stops the search and leads to English.
    for (const char* name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"}) {
      deciding = environment(name);
      if (deciding) break;
    }
  }
  const Texts& texts = kTexts[static_cast<std::size_t>(kind)];
  return deciding && selects_chinese(*deciding) ? texts.chinese : texts.english;
}

std::string toast_script(std::string_view message) {
  return "veltoToast(\"" + std::string(message) + "\");";
}

}  // namespace velto
