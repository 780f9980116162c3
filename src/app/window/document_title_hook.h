#pragma once

#include <string>

#include "shell/window/window_options.h"

namespace velto {

// Windows that live as tabs carry their page's title, which is what the tab
// shows.  A title of nothing but white space keeps the previous one.
shell::TitleHook make_document_title_hook();

// Nothing but white space in Unicode's sense: the ASCII kinds, the no-break
// and other space separators, the line and paragraph separators.
bool is_blank_title(const std::string& text);

}  // namespace velto
