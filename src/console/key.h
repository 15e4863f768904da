#pragma once

#include <cstdint>

namespace termflag {

// The keys a key event knows by name rather than by a character.
enum class NamedKey : uint8_t {
  kNone,  // the key is a character, or one the program does not know
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kInsert,
  kDelete,
  kPageUp,
  kPageDown,
  kTab,
  kEnter,
  kEscape,
  kBackspace,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};

// A key as every console device hands it over, in one of three forms:
// - a named key, with shift where the console tells it (Shift+Tab is Tab with shift; a terminal
//   tells Shift only for the keys that send escape sequences);
// - a character: printable ASCII, space included, or a control character without a name of its
//   own (Ctrl+L is 0x0C); shift is then false, being in the character already;
// - neither, for a key the program does not know: Alt or Ctrl with a named key, a sequence it
//   cannot read, a character beyond ASCII.
struct Key {
  NamedKey named = NamedKey::kNone;
  char character = 0;
  bool shift = false;
};

inline bool operator==(const Key& a, const Key& b) {
  return a.named == b.named && a.character == b.character && a.shift == b.shift;
}
inline bool operator!=(const Key& a, const Key& b) {
  return !(a == b);
}

// The key that a character arriving as itself is. The control characters that keyboards have keys
// for are those keys: Tab, Enter (CR, which the raw terminal and the Windows console give),
// Esc, and Backspace (DEL or BS, as terminals differ in which they send). NUL and bytes beyond
// ASCII are keys the program does not know.
constexpr Key CharacterKey(char character) {
  switch (character) {
    case '\t':
      return Key{NamedKey::kTab, 0, false};
    case '\r':
      return Key{NamedKey::kEnter, 0, false};
    case '\x1b':
      return Key{NamedKey::kEscape, 0, false};
    case '\x08':
    case '\x7f':
      return Key{NamedKey::kBackspace, 0, false};
    default:
      break;
  }
  const unsigned char byte = static_cast<unsigned char>(character);
  return Key{NamedKey::kNone, byte > 0 && byte < 0x80 ? character : '\0', false};
}

}  // namespace termflag
