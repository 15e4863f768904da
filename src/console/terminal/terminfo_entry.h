#pragma once

#include <optional>
#include <string_view>

namespace termflag {

// The boolean capabilities the program asks a terminfo entry about, by their place among the
// standard booleans of a compiled entry (term(5)).
enum class TerminfoBoolean {
  kBackColourErase = 28,  // bce: erasing fills with the current background
};

// Whether the compiled terminfo entry in bytes, of either format (the legacy one, or the one with
// 32-bit numbers), has the boolean; none when the bytes are not such an entry: a wrong magic
// number, a negative count, or sections that run past the end.
std::optional<bool> TerminfoEntryBoolean(std::string_view entry, TerminfoBoolean boolean);

}  // namespace termflag
