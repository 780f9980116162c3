#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velto::shell {

// What the user did to a tray icon.
struct TrayEvent {
  enum class Kind { Click, DoubleClick, Enter, Move, Leave };
  enum class Button { Left, Right, Middle };
  enum class ButtonState { Down, Up };

  Kind kind = Kind::Click;
  Button button = Button::Left;
  ButtonState state = ButtonState::Up;
};

// One item of a tray icon's menu: the id its handler receives and the text
// the user sees.
struct TrayMenuEntry {
  std::string id;
  std::string label;
};

using TrayMenuHandler = std::function<void(const std::string& id)>;
using TrayEventHandler = std::function<void(const TrayEvent&)>;

}  // namespace velto::shell
