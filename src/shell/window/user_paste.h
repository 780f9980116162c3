#pragma once

#include <webkit2/webkit2.h>

namespace velto::shell {

// Pages never read the clipboard on their own: a script's read (the
// asynchronous clipboard interface, execCommand('paste')) goes through only
// when the user has just asked this webview to paste, with the paste keys or
// a native paste command.  WebKit's own paste on those keys needs no asking.
//
// Connects the guard to a webview; call once per webview.
void guard_clipboard_reads(WebKitWebView* view);

// Lets the next script read of the clipboard in this webview through, for a
// paste the user asked for by a native command (a menu item, say) that then
// lets the page do the pasting.
void allow_user_paste(WebKitWebView* view);

}  // namespace velto::shell
