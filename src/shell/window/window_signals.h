#pragma once

#include "shell/window/native_window.h"
#include "shell/window/window_options.h"

namespace velto::shell {

class App;
class Window;

// Connects every signal of a new window and its webview, in one place, to
// the handlers that report them to the app.  The handlers live as long as
// the connections.
void connect_window_signals(App& app, Window& window, const NativeWindow& native,
                            NewWindowHook on_new_window, NavigationHook on_navigation);

}  // namespace velto::shell
