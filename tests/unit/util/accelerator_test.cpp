/*
 * Tests for `parse_accelerator` and `to_gtk_accelerator`, which turn shortcut text such as
 * `CmdOrCtrl+Shift+H` into GTK accelerator strings. Exact error texts are checked for bad input.
 */
#include "util/accelerator/accelerator.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

struct Parsed {
  const char* text;
  const char* gtk;
};

// Modifier names are matched without regard to case, and spaces around parts are trimmed.
// `CmdOrCtrl` maps to Control, while `Cmd` and `Command` map to Super. The output always orders
// the modifiers Shift, Control, Alt, Super, whatever the input order. A repeated modifier counts
// once. Letter keys come out lower-case. A `+` right after a `+` is read as the plus key, so
// `Ctrl++` gives `<Control>plus`.
TEST(Accelerator, ReadsModifierAndKeyNames) {
  const Parsed cases[] = {
      {"CmdOrCtrl+Shift+H", "<Shift><Control>h"},
      {"CommandOrControl+Shift+H", "<Shift><Control>h"},
      {"cmdorctrl+shift+h", "<Shift><Control>h"},
      {"Ctrl+Alt+Delete", "<Control><Alt>Delete"},
      {"Control+Option+I", "<Control><Alt>i"},
      {"Super+Space", "<Super>space"},
      {"Cmd+Q", "<Super>q"},
      {"Command+Q", "<Super>q"},
      {"Shift+F12", "<Shift>F12"},
      {"F5", "F5"},
      {"Alt+F24", "<Alt>F24"},
      {" Ctrl + Shift + K ", "<Shift><Control>k"},
      {"Ctrl+KeyK", "<Control>k"},
      {"Ctrl+Digit7", "<Control>7"},
      {"Ctrl+Num3", "<Control>KP_3"},
      {"Ctrl+Plus", "<Control>plus"},
      {"Ctrl++", "<Control>plus"},
      {"Ctrl+Shift++", "<Shift><Control>plus"},
      {"Ctrl+ArrowUp", "<Control>Up"},
      {"Alt+PageDown", "<Alt>Page_Down"},
      {"Shift+Ctrl+Shift+A", "<Shift><Control>a"},
  };
  for (const auto& [text, gtk] : cases) {
    auto parsed = parse_accelerator(text);
    ASSERT_TRUE(parsed) << text << ": " << parsed.error();
    // The parsed value is compared only through its GTK text.
    EXPECT_EQ(to_gtk_accelerator(*parsed), gtk) << text;
  }
}

// Each entry is a menu shortcut, pinned to the GTK string it must produce.
TEST(Accelerator, ReadsEveryMenuAccelerator) {
  const Parsed cases[] = {
      {"CmdOrCtrl+N", "<Control>n"},
      {"CmdOrCtrl+Shift+Backspace", "<Shift><Control>BackSpace"},
      {"CmdOrCtrl+Shift+Option+V", "<Shift><Control><Alt>v"},
      {"CmdOrCtrl+F", "<Control>f"},
      {"CmdOrCtrl+G", "<Control>g"},
      {"CmdOrCtrl+Shift+G", "<Shift><Control>g"},
      {"CmdOrCtrl+L", "<Control>l"},
      {"CmdOrCtrl+R", "<Control>r"},
      {"CmdOrCtrl+=", "<Control>equal"},
      {"CmdOrCtrl+-", "<Control>minus"},
      {"CmdOrCtrl+0", "<Control>0"},
      {"CmdOrCtrl+Option+I", "<Control><Alt>i"},
      {"CmdOrCtrl+[", "<Control>bracketleft"},
      {"CmdOrCtrl+]", "<Control>bracketright"},
      {"CmdOrCtrl+Shift+H", "<Shift><Control>h"},
  };
  for (const auto& [text, gtk] : cases) {
    auto parsed = parse_accelerator(text);
    ASSERT_TRUE(parsed) << text << ": " << parsed.error();
    EXPECT_EQ(to_gtk_accelerator(*parsed), gtk) << text;
  }
}

TEST(Accelerator, SameShortcutWrittenTwoWaysIsEqual) {
  // `std::expected` equality compares the parsed values, so the spelling and order of the input do
  // not matter.
  EXPECT_EQ(parse_accelerator("CmdOrCtrl+Shift+H"), parse_accelerator("shift+control+h"));
  EXPECT_NE(parse_accelerator("Ctrl+H"), parse_accelerator("Ctrl+Shift+H"));
}

// The empty checks show that text holding only spaces counts as empty. `F1` to `F24` are keys, but
// `F0` and `F25` are not. A modifier after the key, a second key or an empty part each give their
// own error. In `Ctrl+A++`, the trailing `++` is read as a second key `+`, not as an empty part.
TEST(Accelerator, RejectsWhatIsNotOneKeyWithModifiers) {
  struct Rejected {
    const char* text;
    const char* error;
  };
  const Rejected cases[] = {
      {"", "the shortcut is empty"},
      {"   ", "the shortcut is empty"},
      {"Ctrl+Shift", "no key in \"Ctrl+Shift\", only modifiers"},
      {"Ctrl+Hyper+K", "unknown key \"Hyper\""},
      {"Ctrl+F25", "unknown key \"F25\""},
      {"Ctrl+F0", "unknown key \"F0\""},
      {"Ctrl+AB", "unknown key \"AB\""},
      {"Ctrl+A+B", "more than one key: \"A\" and \"B\""},
      {"Ctrl+", "empty part in \"Ctrl+\""},
      {"+A", "empty part in \"+A\""},
      {"Ctrl++A", "empty part in \"Ctrl++A\""},
      {"A+Ctrl", "modifier \"Ctrl\" after the key \"A\""},
      {"Ctrl+Ä", "unknown key \"Ä\""},
      {"Ctrl+A++", "more than one key: \"A\" and \"+\""},
  };
  for (const auto& [text, error] : cases) {
    auto parsed = parse_accelerator(text);
    ASSERT_FALSE(parsed) << text;
    EXPECT_EQ(parsed.error(), error) << text;
  }
}

}  // namespace
}  // namespace velto
