#pragma once

#include <optional>
#include <string>

namespace velto::shell {

// The user's first preferred language as the environment names it
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), e.g. "zh_TW.UTF-8" or "en_US";
// none when nothing is set.
std::optional<std::string> first_preferred_language();

}  // namespace velto::shell
