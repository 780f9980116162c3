#pragma once

#include <string>

namespace velto::shell {

struct PageLoadEvent {
  enum class Kind { Started, Finished } kind;
  std::string url;
};

struct WindowEvent {
  enum class Kind { CloseRequested, Destroyed } kind;
  // For CloseRequested: set by a hook that wants the window to stay.
  bool close_prevented = false;
  void prevent_close() { close_prevented = true; }
};

struct RunEvent {
  enum class Kind { Reopen, Exit } kind;
  bool has_visible_windows = false;  // for Reopen
};

}  // namespace velto::shell
