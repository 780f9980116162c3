#pragma once

namespace velto {

namespace shell {
class App;
}

// Opens one more window from the first window entry under a fresh label,
// hidden until its first finished page load or, at the latest, 3 seconds.
// Failures are dropped without a word: the user can simply ask again.
void open_additional_window_safe(shell::App& app);

}  // namespace velto
