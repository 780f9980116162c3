/*
 * Hands files to the desktop: it opens a file with its default application, or shows the file in
 * the file manager and falls back to opening its parent folder.
 */
#include "shell/desktop/file_reveal.h"

#include <gio/gio.h>

namespace velto::shell {

namespace {

void launch_uri(const char* uri) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
    // Failures are only logged; neither public function reports back.
    g_printerr("[Velto] Failed to open %s: %s\n", uri, error ? error->message : "unknown error");
    g_clear_error(&error);
  }
}

}  // namespace

void open_with_default_app(const std::string& path) {
  g_autofree char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (uri != nullptr) launch_uri(uri);
}

void show_in_folder(const std::string& path) {
  g_autofree char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (uri == nullptr) return;
  // Blocks the calling thread: both the bus connection and the ShowItems call are synchronous, and
  // the call waits up to 5000 ms.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus != nullptr) {
    const char* uris[] = {uri, nullptr};
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    g_object_unref(bus);
    if (reply != nullptr) {
      g_variant_unref(reply);
      return;
    }
  }
  // Reached when there is no bus or no file manager answered; the folder opens instead, with
  // nothing selected.
  g_autofree char* folder = g_path_get_dirname(path.c_str());
  g_autofree char* folder_uri = g_filename_to_uri(folder, nullptr, nullptr);
  if (folder_uri != nullptr) launch_uri(folder_uri);
}

}  // namespace velto::shell
