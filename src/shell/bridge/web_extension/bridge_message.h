#pragma once

// The messages between the web process extension and the UI process.
//
// Call (web process to UI): name kInvokeMessage, parameters "(sss)":
//   the command, its arguments as JSON text, and the address of the document
//   that made the call, fixed when that document's page object was set up.
// Reply (UI to web process): name kReplyOk with "(s)" holding the result as
// JSON text, or kReplyError with "(s)" holding the error text.
namespace velto::bridge {

inline constexpr const char* kInvokeMessage = "velto-invoke";
inline constexpr const char* kReplyOk = "velto-ok";
inline constexpr const char* kReplyError = "velto-error";

// Documents under this scheme are the app's own offline page: no bridge.
inline constexpr const char* kNoBridgeScheme = "velto-offline:";

}  // namespace velto::bridge
