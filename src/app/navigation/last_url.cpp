/*
 * Keeps the main window's last http or https address in a file under the app's local data folder,
 * from one run to the next. save_last_url writes it and read_last_url reads it back.
 * restorable_url is the shared check: it parses the text and returns the serialized href, so the
 * address comes back normalized. Failures are logged to stderr and never passed up.
 */
#include "app/navigation/last_url.h"

#include <glib.h>

#include <cstdio>

#include "app/window/window_labels.h"
#include "shell/app.h"
#include "shell/paths.h"
#include "url/url.h"

namespace velto {

namespace {

std::string file_in(const std::string& folder) {
  // g_autofree frees the C string once it has been copied into the returned std::string.
  g_autofree char* path =
      g_build_filename(folder.c_str(), std::string(kLastUrlFileName).c_str(), nullptr);
  return path;
}

bool is_web_scheme(std::string_view scheme) { return scheme == "http" || scheme == "https"; }

}  // namespace

std::optional<std::string> restorable_url(std::string_view text) {
  auto parsed = url::parse(text);
  if (!parsed || !is_web_scheme(parsed->scheme())) return std::nullopt;
  return parsed->href();
}

std::optional<std::string> read_last_url(const shell::App& app) {
  auto folder = app.app_local_data_dir();
  if (!folder) {
    std::fprintf(stderr, "[Velto] Could not locate the last URL: %s\n", folder.error().c_str());
    return std::nullopt;
  }
  g_autofree char* text = nullptr;
  gsize size = 0;
  g_autoptr(GError) error = nullptr;
  if (!g_file_get_contents(file_in(*folder).c_str(), &text, &size, &error)) {
    // A missing file is the normal first run, so only other read errors are logged.
    if (!g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
      std::fprintf(stderr, "[Velto] Could not read the last URL: %s\n", error->message);
    }
    return std::nullopt;
  }
  // The size is passed in, so an embedded NUL byte fails the check instead of cutting the address
  // short.
  if (!g_utf8_validate(text, static_cast<gssize>(size), nullptr)) {
    std::fprintf(stderr, "[Velto] Could not read the last URL: %s\n",
                 "stream did not contain valid UTF-8");
    return std::nullopt;
  }
  return restorable_url(std::string_view(text, size));
}

void save_last_url(shell::App& app) {
  shell::Window* window = app.window(kMainWindowLabel);
  // No main window means nothing to save and nothing to report.
  if (window == nullptr) return;
  auto report = [](const std::string& error) {
    std::fprintf(stderr, "[Velto] Could not save the last URL: %s\n", error.c_str());
  };
  auto folder = app.app_local_data_dir();
  if (!folder) return report(folder.error());
  auto current = window->url();
  if (!current) return report(current.error());
  auto parsed = url::parse(*current);
  // Blank and packaged pages are not worth coming back to: keep the old file.
  if (!parsed || !is_web_scheme(parsed->scheme())) return;
  // The folder may not exist yet on a first save; it is only created once the address has passed
  // the scheme check.
  if (auto made = shell::make_dirs(*folder); !made) return report(made.error());
  const std::string& text = parsed->href();
  g_autoptr(GError) error = nullptr;
  // Temporary file and rename: an interrupted save leaves the old address.
  if (!g_file_set_contents_full(file_in(*folder).c_str(), text.c_str(),
                                static_cast<gssize>(text.size()), G_FILE_SET_CONTENTS_CONSISTENT,
                                0600, &error)) {
    // The file is created with mode 0600, owner read and write only; a failed write is only
    // logged.
    report(error->message);
  }
}

}  // namespace velto
