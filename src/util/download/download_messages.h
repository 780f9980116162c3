#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velto {

enum class DownloadMessage { Started = 0, Saved = 1, Failed = 2, CannotSave = 3 };

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// Reads the process environment; a value that is not valid UTF-8 counts as unset.
std::optional<std::string> utf8_environment_value(const char* name);

// The message in Chinese or English.  The page's language decides when given;
// otherwise the first of LANG, LC_ALL, LC_MESSAGES and LANGUAGE that is set.
std::string get_download_message_with_lang(
    DownloadMessage kind, const std::optional<std::string>& language,
    const EnvironmentLookup& environment = utf8_environment_value);

// The script that shows a message through the page's toast function.  The
// messages hold no quotes or backslashes, so the text goes in as it is.
std::string toast_script(std::string_view message);

}  // namespace velto
