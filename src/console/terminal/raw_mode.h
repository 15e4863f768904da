#pragma once

#include <termios.h>

// The settings of a full-screen program: input byte by byte as it comes (no echo, no line editing,
// no CR/NL translation, no XON/XOFF, so that Ctrl+S cannot stop the output), output exactly as
// written (a line feed stays a line feed), 8-bit characters. ISIG stays on, so that Ctrl+C still
// interrupts the program.
termios RawMode(const termios& original);

// Only the output half: for an output terminal that is not the input terminal.
termios RawOutputMode(const termios& original);
