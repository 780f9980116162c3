/*
 * Chooses where a webview's own downloads go and tells the page how they ended. The requested hook
 * joins the download folder and a cleaned name, checks the result is UTF-8, and writes the final
 * path back through destination. The finished hook toasts the outcome. Both hooks hold the app by
 * reference and the window label by value.
 */
#include "app/invoke/webview_download_hook.h"

#include <cstdio>

#include "app/invoke/download_command.h"
#include "app/window/window_labels.h"
#include "url/url.h"
#include "util/download/download_messages.h"
#include "util/download/file_names.h"
#include "util/download/utf8_check.h"

namespace velto {

std::string webview_download_name(const std::string& destination, const std::string& address) {
  // Example: "/home/u/Downloads/report.pdf" gives "report.pdf"; an empty proposal, or one ending
  // in "/", leaves last empty and falls through to the URL.
  const auto slash = destination.find_last_of('/');
  const std::string last = slash == std::string::npos ? destination : destination.substr(slash + 1);
  if (!last.empty()) return last;
  if (auto parsed = url::parse(address); parsed && !parsed->has_opaque_path()) {
    const std::string_view path = parsed->pathname();
    const auto cut = path.rfind('/');
    if (cut != std::string_view::npos && cut + 1 < path.size()) {
      return std::string(path.substr(cut + 1));
    }
  }
  return "download";
}

namespace {

void toast_in(shell::App& app, const std::string& label, DownloadMessage kind) {
  if (shell::Window* window = app.window(label)) {
    show_toast(*window, get_download_message_with_lang(kind, std::nullopt));
  }
}

}  // namespace

shell::DownloadHooks make_download_hooks(shell::App& app, const std::string& label) {
  shell::DownloadHooks hooks;
  hooks.requested = [&app, label](const std::string& address, std::string& destination) {
    auto folder = get_download_dir(app);
    // Without a folder the page gets a toast and the hook answers false, leaving destination
    // untouched.
    if (!folder) {
      std::fprintf(stderr, "[Velto] Failed to resolve download dir: %s\n", folder.error().c_str());
      toast_in(app, label, DownloadMessage::CannotSave);
      return false;
    }
    std::string path = *folder;
    if (!path.ends_with('/')) path += '/';
    // Only the name is cleaned; the folder is used as resolved, with a single '/' added between
    // the two.
    path += sanitize_download_filename(webview_download_name(destination, address));
    if (!is_valid_utf8(path)) {
      std::fprintf(stderr, "[Velto] Download destination is not valid UTF-8\n");
      return false;
    }
    // check_file_or_append gets the full candidate path, and its answer becomes the destination.
    destination = check_file_or_append(path);
    return true;
  };
  hooks.finished = [&app, label](const std::string&, const std::string&, bool success) {
    // The window that started the download may have closed by now; the main window then hears the
    // result.
    const std::string target = app.window(label) ? label : std::string(kMainWindowLabel);
    toast_in(app, target, success ? DownloadMessage::Saved : DownloadMessage::Failed);
  };
  return hooks;
}

}  // namespace velto
