/*
 * Translates keys to their names and back. Both directions read the same table and prefix
 * constants, so a name written by one is understood by the other. Named keys are looked up in the
 * table, while characters are computed, control characters by a fixed offset. Parsing tries the
 * named keys first and accepts a character only if CharacterKey would keep it as a character.
 */
#include "console/key_names.h"

#include "base/fixed_text.h"

namespace termflag {

namespace {

struct NamedKeyName {
  NamedKey key;
  const char* name;
};

// A NamedKey without a row here gets an empty name and cannot be parsed.
constexpr NamedKeyName kNamedKeyNames[] = {
    {NamedKey::kUp, "Up"},         {NamedKey::kDown, "Down"},
    {NamedKey::kLeft, "Left"},     {NamedKey::kRight, "Right"},
    {NamedKey::kHome, "Home"},     {NamedKey::kEnd, "End"},
    {NamedKey::kInsert, "Insert"}, {NamedKey::kDelete, "Delete"},
    {NamedKey::kPageUp, "PageUp"}, {NamedKey::kPageDown, "PageDown"},
    {NamedKey::kTab, "Tab"},       {NamedKey::kEnter, "Enter"},
    {NamedKey::kEscape, "Esc"},    {NamedKey::kBackspace, "Backspace"},
    {NamedKey::kF1, "F1"},         {NamedKey::kF2, "F2"},
    {NamedKey::kF3, "F3"},         {NamedKey::kF4, "F4"},
    {NamedKey::kF5, "F5"},         {NamedKey::kF6, "F6"},
    {NamedKey::kF7, "F7"},         {NamedKey::kF8, "F8"},
    {NamedKey::kF9, "F9"},         {NamedKey::kF10, "F10"},
    {NamedKey::kF11, "F11"},       {NamedKey::kF12, "F12"},
};

constexpr char kShiftPrefix[] = "Shift+";
constexpr char kCtrlPrefix[] = "Ctrl+";
constexpr char kSpaceName[] = "Space";
// A control character is named by the character this far above it: 0x0C is Ctrl+L.
constexpr char kControlOffset = 0x40;

// NUL fails this test, so it never gets a Ctrl name.
bool IsControl(char c) {
  return c > 0 && c < ' ';
}

// Space is left out because it is written as a word.
bool IsPrintable(char c) {
  return c > ' ' && c < '\x7f';
}

// substr shortens the prefix length to what text has, so a text shorter than the prefix just
// compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

const char* NameOfNamedKey(NamedKey key) {
  for (const NamedKeyName& entry : kNamedKeyNames) {
    if (entry.key == key) {
      return entry.name;
    }
  }
  return "";
}

bool ParseNamedKey(std::string_view name, NamedKey& key) {
  for (const NamedKeyName& entry : kNamedKeyNames) {
    if (name == entry.name) {
      key = entry.key;
      return true;
    }
  }
  return false;
}

// The character a name stands for, or 0 for a name that is no character's.
char ParseCharacterName(std::string_view name) {
  const std::string_view ctrl = kCtrlPrefix;
  if (name == kSpaceName) {
    return ' ';
  }
  if (name.size() == 1 && IsPrintable(name[0])) {
    return name[0];
  }
  // "Ctrl+L" gives 0x4C - 0x40 = 0x0C. "Ctrl+l" gives 0x2C, a comma and no control character, so
  // it is refused.
  if (name.size() == ctrl.size() + 1 && StartsWith(name, ctrl)) {
    const char control = static_cast<char>(name.back() - kControlOffset);
    return IsControl(control) ? control : '\0';
  }
  return '\0';
}

}  // namespace

KeyNameText NameOfKey(const Key& key) {
  KeyNameText name{};
  FixedText text(name.text, sizeof name.text);
  const char c = key.character;
  if (key.named != NamedKey::kNone) {
    text.Append(key.shift ? kShiftPrefix : "").Append(NameOfNamedKey(key.named));
  } else if (c == ' ') {
    text.Append(kSpaceName);
  } else if (IsPrintable(c)) {
    const char single[] = {c, '\0'};
    text.Append(single);
  } else if (IsControl(c)) {
    const char letter[] = {static_cast<char>(c + kControlOffset), '\0'};
    text.Append(kCtrlPrefix).Append(letter);
  }
  return name;
}

bool ParseKeyName(std::string_view name, Key& key) {
  const std::string_view shiftPrefix = kShiftPrefix;
  const bool shift = StartsWith(name, shiftPrefix);
  NamedKey named = NamedKey::kNone;
  // The prefix is dropped only for this lookup: "Shift+q" matches no named key, and the whole text
  // then fails as a character name too.
  if (ParseNamedKey(shift ? name.substr(shiftPrefix.size()) : name, named)) {
    key = Key{named, 0, shift};
    return true;
  }
  // Ctrl+H, Ctrl+I, Ctrl+M and Ctrl+[ are the characters of Backspace, Tab, Enter and Esc, which
  // go by those names instead.
  const char c = ParseCharacterName(name);
  // Zero needs its own test, since CharacterKey(0) also holds character 0 and would pass the
  // comparison.
  if (c == 0 || CharacterKey(c).character != c) {
    return false;
  }
  key = CharacterKey(c);
  return true;
}

}  // namespace termflag
