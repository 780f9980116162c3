#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "url/record.h"

namespace velto::url::detail {

// The basic URL parser's state machine. Returns the reason text on failure.
std::expected<UrlRecord, std::string> parse_record(std::string_view input, const UrlView* base);

}  // namespace velto::url::detail
