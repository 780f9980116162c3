#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "shell/gobject_ptr.h"

namespace velto::shell {

struct CreateFileError {
  bool exists = false;  // the name was taken; another may be free
  std::string message;
};

// Creates a new file for writing; fails if anything is at the path already.
void create_file_exclusive(
    const std::string& path,
    std::function<void(std::expected<GObjectPtr<GOutputStream>, CreateFileError>)> done);

enum class StreamStep { Read, Write, Flush };

struct StreamError {
  StreamStep step;
  std::string message;
};

// Copies a body into a file chunk by chunk, never holding more than two
// chunks, and flushes and closes the file at the end.  A body that ends
// before its announced length is a read failure.  `progress` hears the bytes
// written so far.
void stream_to_file(GObjectPtr<GInputStream> body, std::optional<std::uint64_t> expected_length,
                    GObjectPtr<GOutputStream> file,
                    std::function<void(std::uint64_t written)> progress,
                    std::function<void(std::expected<void, StreamError>)> done);

// Closes nothing; removes the file at the path.
void remove_file(const std::string& path,
                 std::function<void(std::expected<void, std::string>)> done);

}  // namespace velto::shell
