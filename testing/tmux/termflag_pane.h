#pragma once

#include <cstdint>
#include <string>

#include "testing/tmux/tmux_session.h"

namespace termflag {

// The number after "Frame: " in the pane, or -1 where there is none.
int32_t ShownFrame(const TmuxSession& tmux);

// The pid of the first child of the pane's process: the program that a ReportingShell pane runs.
int32_t ChildOfPane(const TmuxSession& tmux);

// The state letter of /proc/<pid>/stat (R, S, T, Z...), or "" once the process is gone.
std::string ProcessState(int32_t pid);

// Pastes bytes into the pane as they are, all at once, the way a terminal delivers a paste that
// the program has not asked to be bracketed.
void PasteBytes(const TmuxSession& tmux, const std::string& bytes);

// Another program writing to the pane's terminal, as a background job or a `wall` message does.
void WriteToPaneTerminal(const TmuxSession& tmux, const std::string& bytes);

// The SGR mouse report of the left button pressed (or, with release, let go) at the cell (column,
// row), counted from 0 as the grid counts them: the report counts from 1. kMouseMotion added to the
// button is a move with it held.
constexpr int32_t kMousePress = 0;
constexpr int32_t kMouseMotion = 32;
std::string MouseReport(int32_t button, int32_t column, int32_t row, bool release = false);

// Pressed at `from`, moved a cell at a time (a report per cell, as a hand moves), released at
// `to`; `release` false leaves the button down.
std::string MouseDrag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, bool release = true);

// A signal that ends the program, and the exit status a shell then reports for it.
struct EndingSignal {
  int number;
  const char* exitStatus;
};

// SIGINT goes as Ctrl+C through the terminal (raw mode keeps ISIG); any other signal with kill.
void SendEndingSignal(const TmuxSession& tmux, int32_t pid, int number);

}  // namespace termflag
