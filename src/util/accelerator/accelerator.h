#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace velto {

// Modifier keys of a shortcut.  "CmdOrCtrl" is Control here: the Command key
// exists only on Apple keyboards, where it plays Control's part.
enum AcceleratorModifier : unsigned {
  kModifierShift = 1u << 0,
  kModifierControl = 1u << 1,
  kModifierAlt = 1u << 2,
  kModifierSuper = 1u << 3,
};

// One key with its modifiers.  The key is the X keysym name ("h", "F5",
// "BackSpace", "equal"), which GTK and the X server both understand.
struct Accelerator {
  unsigned modifiers = 0;
  std::string key;

  bool operator==(const Accelerator&) const = default;
};

// Reads the accelerator syntax used by menus and shortcuts: modifier names
// and one key joined by "+", letters in any case ("CmdOrCtrl+Shift+H",
// "Alt+F4", "CmdOrCtrl+=", "Ctrl++").  The error says what is wrong.
std::expected<Accelerator, std::string> parse_accelerator(std::string_view text);

// The same accelerator in GTK's form ("<Shift><Control>h").
std::string to_gtk_accelerator(const Accelerator& accelerator);

}  // namespace velto
