#pragma once

namespace velto::shell {

// Routes GLib, GTK and WebKit log messages of this process through one
// writer, so every line they put on standard error starts with "[Velto] "
// like the program's own.
void install_log_prefix();

}  // namespace velto::shell
