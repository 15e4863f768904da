#pragma once

#include <termios.h>

namespace termflag {

// The settings of a full-screen program: input byte by byte as it comes (no echo, no line editing,
// no CR/NL translation, no XON/XOFF, so that Ctrl+S cannot stop the output), output exactly as
// written (a line feed stays a line feed), 8-bit characters. ISIG stays on, so that Ctrl+C still
// interrupts the program; NOFLSH is set, so that an interrupt character no longer makes the
// terminal driver discard the output not yet taken from it, which may be the bytes that give the
// terminal back.
termios RawMode(const termios& original);

// Only the output half: for an output terminal that is not the input terminal.
termios RawOutputMode(const termios& original);

// While the terminal is being given back: as raw, but with ISIG off, so that interrupt characters
// still arriving are plain bytes, neither signals nor reasons to discard anything.
termios EndingMode(const termios& raw);

}  // namespace termflag
