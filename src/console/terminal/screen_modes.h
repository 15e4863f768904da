#pragma once

#include <string>
#include <string_view>

#include "console/terminal/restore_sequence.h"

// A terminal mode the device sets for as long as it runs, and the sequence that undoes it.
struct ModeChange {
  std::string_view make;
  std::string_view undo;
};

// The bytes that take the terminal: alternate screen, hidden cursor, auto-wrap off, mouse button
// events reported with SGR coordinates.
std::string ScreenModesOn();

// Registers what gives the terminal back: the inverse of every screen mode, and a reset of what a
// frame cut short by the end of the program may leave behind (its colours, an open synchronized
// update).
void RegisterScreenModesOff(RestoreSequence& restore);
