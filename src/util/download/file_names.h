#pragma once

#include <string>
#include <string_view>

namespace velto {

// The last non-blank piece of a proposed name, split at "/" and "\", trimmed;
// "download" when nothing usable is left (an empty name, "." or "..").  The
// result never leaves the folder it is joined to.
std::string sanitize_download_filename(std::string_view proposed);

// A path whose file did not exist when tested: the path itself, or the same
// name with "-1", "-2", ... (or the number after an existing "-n" raised by one).
std::string check_file_or_append(std::string path);

// The next candidate after `path`, without looking at the disk; the path
// unchanged when its number cannot grow any more.
std::string next_download_candidate(const std::string& path);

}  // namespace velto
