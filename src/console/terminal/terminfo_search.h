#pragma once

#include <string>

namespace termflag {

// What the environment says about where compiled terminfo entries are: each null when not set.
struct TerminfoPlaces {
  const char* terminfo = nullptr;      // TERMINFO: a directory searched first
  const char* home = nullptr;          // HOME, whose .terminfo is searched next
  const char* terminfoDirs = nullptr;  // TERMINFO_DIRS: directories separated by ':'
};

TerminfoPlaces TerminfoPlacesFromEnvironment();

// Reads into entry the compiled terminfo entry of the terminal type term, from the first directory
// that holds one, in the order ncurses searches them: TERMINFO, ~/.terminfo, each directory of
// TERMINFO_DIRS, /etc/terminfo, /lib/terminfo, /usr/share/terminfo. In each the entry is a file
// named term under a directory named after term's first character, or after that character's two
// hexadecimal digits (the layout of file systems that ignore case). Returns false when no directory
// holds a regular file of that name that can be read, and, without opening anything, when term
// (TERM, which anybody may set) could name a file elsewhere or is no terminal's name: null, empty,
// longer than kLongestTerminalName, or holding a '/', "..", a blank or a byte outside printable
// ASCII.
bool ReadTerminfoEntry(const char* term, const TerminfoPlaces& places, std::string& entry);

// Longer TERM values are refused: terminal names are short, and a path is built from it.
constexpr size_t kLongestTerminalName = 128;

}  // namespace termflag
