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

// A signal that ends the program, and the exit status a shell then reports for it.
struct EndingSignal {
  int number;
  const char* exitStatus;
};

// SIGINT goes as Ctrl+C through the terminal (raw mode keeps ISIG); any other signal with kill.
void SendEndingSignal(const TmuxSession& tmux, int32_t pid, int number);

}  // namespace termflag
