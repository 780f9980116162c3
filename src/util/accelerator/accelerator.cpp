/*
 * Parses shortcut text such as "CmdOrCtrl+Shift+H" into an Accelerator, a modifier bitmask plus an
 * X keysym name, and writes it back in GTK's angle-bracket form. parse_accelerator trims the text,
 * splits it on '+', lower-cases each part, and looks each part up first as a modifier and then as
 * a key. Modifiers must come before the single key, and a trailing "++" stands for the plus key.
 * The lookups are linear scans of small constant tables.
 */
#include "util/accelerator/accelerator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

namespace velto {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // Casting to unsigned char keeps bytes above 0x7F in the range that std::tolower accepts.
  std::ranges::transform(out, out.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Only spaces and tabs are trimmed.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<unsigned> modifier_named(const std::string& name) {
  // "CmdOrCtrl" and its spellings map to Control, while "cmd", "command" and "meta" on their own
  // map to Super.
  static constexpr std::array<std::pair<std::string_view, unsigned>, 13> kModifiers{{
      {"cmdorctrl", kModifierControl},
      {"commandorcontrol", kModifierControl},
      {"cmdorcontrol", kModifierControl},
      {"commandorctrl", kModifierControl},
      {"ctrl", kModifierControl},
      {"control", kModifierControl},
      {"shift", kModifierShift},
      {"alt", kModifierAlt},
      {"option", kModifierAlt},
      {"super", kModifierSuper},
      {"cmd", kModifierSuper},
      {"command", kModifierSuper},
      {"meta", kModifierSuper},
  }};
  for (const auto& [modifier_name, modifier] : kModifiers) {
    if (modifier_name == name) return modifier;
  }
  return std::nullopt;
}

// Key names (lower case) and the keysyms they stand for.
constexpr std::pair<std::string_view, std::string_view> kNamedKeys[] = {
    {"space", "space"},         {"enter", "Return"},          {"return", "Return"},
    {"tab", "Tab"},             {"escape", "Escape"},         {"esc", "Escape"},
    {"backspace", "BackSpace"}, {"delete", "Delete"},         {"del", "Delete"},
    {"insert", "Insert"},       {"home", "Home"},             {"end", "End"},
    {"pageup", "Page_Up"},      {"pagedown", "Page_Down"},    {"up", "Up"},
    {"down", "Down"},           {"left", "Left"},             {"right", "Right"},
    {"arrowup", "Up"},          {"arrowdown", "Down"},        {"arrowleft", "Left"},
    {"arrowright", "Right"},    {"plus", "plus"},             {"minus", "minus"},
    {"equal", "equal"},         {"comma", "comma"},           {"period", "period"},
    {"slash", "slash"},         {"backslash", "backslash"},   {"semicolon", "semicolon"},
    {"quote", "apostrophe"},    {"backquote", "grave"},       {"bracketleft", "bracketleft"},
    {"bracketright", "bracketright"},                         {"printscreen", "Print"},
    {"capslock", "Caps_Lock"},  {"numlock", "Num_Lock"},      {"scrolllock", "Scroll_Lock"},
    {"pause", "Pause"},         {"numadd", "KP_Add"},         {"numsub", "KP_Subtract"},
    {"nummult", "KP_Multiply"}, {"numdiv", "KP_Divide"},      {"numdec", "KP_Decimal"},
    {"numenter", "KP_Enter"},   {"audiovolumeup", "XF86AudioRaiseVolume"},
    {"audiovolumedown", "XF86AudioLowerVolume"},              {"audiovolumemute", "XF86AudioMute"},
    {"mediaplaypause", "XF86AudioPlay"},                      {"mediastop", "XF86AudioStop"},
    {"medianexttrack", "XF86AudioNext"},                      {"mediaprevioustrack", "XF86AudioPrev"},
    {"=", "equal"},             {"-", "minus"},               {"[", "bracketleft"},
    {"]", "bracketright"},      {";", "semicolon"},           {"'", "apostrophe"},
    {",", "comma"},             {".", "period"},              {"/", "slash"},
    {"\\", "backslash"},        {"`", "grave"},
};

std::optional<std::string> key_named(const std::string& name) {
  // Names arrive lower-cased, so a single letter becomes a lower-case keysym: "H" gives "h".
  if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) return name;
  if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) return name;
  // "KeyA" and "Digit1", as browsers name the physical keys.
  if (name.size() == 4 && name.starts_with("key") && std::isalpha(static_cast<unsigned char>(name[3]))) {
    return name.substr(3);
  }
  if (name.size() == 6 && name.starts_with("digit") && std::isdigit(static_cast<unsigned char>(name[5]))) {
    return name.substr(5);
  }
  // "Num0" to "Num9" and "Numpad0" to "Numpad9": the keypad digits.
  for (std::string_view prefix : {std::string_view("numpad"), std::string_view("num")}) {
    // Each length check admits exactly one digit after the prefix, so "Numpad7" gives "KP_7" and
    // table names such as "numadd" fall through to the table below.
    if (name.size() == prefix.size() + 1 && name.starts_with(prefix) &&
        std::isdigit(static_cast<unsigned char>(name.back()))) {
      return "KP_" + name.substr(prefix.size());
    }
  }
  // F1 to F24.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
      std::all_of(name.begin() + 1, name.end(), [](unsigned char c) { return std::isdigit(c); })) {
    // std::stoi sees one or two digits only; "f0", "f25" and "f01" are rejected, the last because
    // of its leading zero.
    const int number = std::stoi(name.substr(1));
    if (number >= 1 && number <= 24 && name[1] != '0') return "F" + std::to_string(number);
    return std::nullopt;
  }
  // The table has no entry for "+"; the plus key is handled by parse_accelerator.
  for (const auto& [key_name, keysym] : kNamedKeys) {
    if (key_name == name) return std::string(keysym);
  }
  return std::nullopt;
}

}  // namespace

std::expected<Accelerator, std::string> parse_accelerator(std::string_view text) {
  const std::string_view whole = trim(text);
  if (whole.empty()) return std::unexpected("the shortcut is empty");

  // Split at "+"; a "+" that ends the text after another "+" (or stands
  // alone) is the plus key itself.
  std::string_view body = whole;
  // "Ctrl++" leaves the body "Ctrl" with plus_key set, and "+" alone leaves an empty body with no
  // parts; "Ctrl+" does not end in "++", so it splits into "Ctrl" and "" and fails as an empty
  // part.
  const bool plus_key = body == "+" || body.ends_with("++");
  // std::min keeps a lone "+" (size 1) from being cut by 2.
  if (plus_key) body.remove_suffix(std::min<std::size_t>(body.size(), 2));
  std::vector<std::string_view> parts;
  for (std::size_t start = 0; !body.empty();) {
    const std::size_t at = body.find('+', start);
    // For the last part at is npos, so substr takes the rest of the body; "a++b" splits into "a",
    // "" and "b".
    parts.push_back(trim(body.substr(start, at == std::string_view::npos ? at : at - start)));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }

  Accelerator accelerator;
  std::optional<std::string> key;
  std::string key_text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (part.empty()) return std::unexpected("empty part in \"" + std::string(whole) + "\"");
    const std::string name = lower(part);
    if (auto modifier = modifier_named(name)) {
      // "Shift+A+Ctrl" fails here; a repeated modifier is simply ORed in again, so "Ctrl+Ctrl+A"
      // is accepted.
      if (key) {
        return std::unexpected("modifier \"" + std::string(part) + "\" after the key \"" +
                               key_text + "\"");
      }
      accelerator.modifiers |= *modifier;
      continue;
    }
    auto named = key_named(name);
    if (!named) return std::unexpected("unknown key \"" + std::string(part) + "\"");
    if (key) {
      return std::unexpected("more than one key: \"" + key_text + "\" and \"" + std::string(part) +
                             "\"");
    }
    key = std::move(*named);
    // key_text keeps the original spelling for error messages.
    key_text = part;
  }
  if (plus_key) {
    // The plus key counts as the key, so "Ctrl+A++" fails as two keys.
    if (key) return std::unexpected("more than one key: \"" + key_text + "\" and \"+\"");
    key = "plus";
  }
  if (!key) return std::unexpected("no key in \"" + std::string(whole) + "\", only modifiers");
  accelerator.key = std::move(*key);
  return accelerator;
}

// Modifiers are always written in the order Shift, Control, Alt, Super, whatever the input order:
// "Alt+Shift+F4" gives "<Shift><Alt>F4".
std::string to_gtk_accelerator(const Accelerator& accelerator) {
  std::string out;
  if (accelerator.modifiers & kModifierShift) out += "<Shift>";
  if (accelerator.modifiers & kModifierControl) out += "<Control>";
  if (accelerator.modifiers & kModifierAlt) out += "<Alt>";
  if (accelerator.modifiers & kModifierSuper) out += "<Super>";
  return out + accelerator.key;
}

}  // namespace velto
