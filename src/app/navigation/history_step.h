#pragma once

namespace velto {

namespace shell {
class Window;
}

// One entry back (or forward) in the window's history; nothing at the ends.
void history_step(shell::Window& window, bool back);

}  // namespace velto
