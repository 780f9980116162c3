#pragma once

#include <string>

namespace velto::shell {

// Opens a file with the desktop's default application for its type.
void open_with_default_app(const std::string& path);

// Shows the file selected in the file manager (org.freedesktop.FileManager1),
// or opens its folder when no file manager answers on the bus.
void show_in_folder(const std::string& path);

}  // namespace velto::shell
