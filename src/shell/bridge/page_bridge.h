#pragma once

#include <webkit2/webkit2.h>

namespace velto::shell {

class App;
class Window;

// The UI side of the page bridge: takes a call from the web process
// extension, checks it against the capabilities and hands it to the shell's
// own commands or the app's command table.
bool handle_bridge_message(App& app, Window& window, WebKitUserMessage* message);

}  // namespace velto::shell
