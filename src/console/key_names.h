#pragma once

#include <cstddef>
#include <string_view>

#include "console/key.h"

namespace termflag {

// Room for the longest name, "Shift+Backspace", and its terminating NUL.
constexpr size_t kKeyNameCapacity = 16;

struct KeyNameText {
  char text[kKeyNameCapacity];
};

// Every key a key event can hold, but one the program does not know, has exactly one name, the one
// replay scripts write: a named key as "Up", "PageDown", "Esc", "F1" and so on, after "Shift+" when
// shift is held ("Shift+Tab"); a printable character as itself ("q", "?"), space as "Space", a
// control character as "Ctrl+" and the character 64 above it ("Ctrl+L" for 0x0C). The names are
// case-sensitive.

// The key's name, or an empty text for a key the program does not know.
KeyNameText NameOfKey(const Key& key);

// Sets key to the key that name names and returns true; returns false, leaving key alone, for a
// name that is no key's.
bool ParseKeyName(std::string_view name, Key& key);

}  // namespace termflag
