#pragma once

namespace velto {

namespace shell {
class App;
}

// Opens one more window from the first window entry under a fresh label; it
// is revealed by its first finished page load, or after a few seconds when
// that never comes.  Failures are dropped: the user can simply ask again.
void open_additional_window_safe(shell::App& app);

}  // namespace velto
