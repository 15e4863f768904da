#pragma once

#include <string>

#include "testing/tmux/tmux_session.h"

namespace termflag {

// A shell command line that runs program, then reports its exit status as "<name>-exit=N" and the
// terminal settings it left behind (stty -a), and stays. The shell survives Ctrl+C (it traps
// INT), which reaches the whole pane.
std::string ReportingShell(const std::string& name, const std::string& program,
                           const std::string& redirection = "", const std::string& prelude = "");

// After the program of a ReportingShell pane has ended with that exit status: the shell's stty
// shows a cooked terminal, and tmux sees the main screen, a visible cursor, auto-wrap and no mouse
// reporting.
void ExpectTerminalGivenBack(const TmuxSession& tmux, const std::string& name,
                             const std::string& exitStatus);

// Like ReportingShell, for a pane whose input goes on arriving after the program has ended: the
// shell survives Ctrl+C and Ctrl+\ while the program runs and ignores them afterwards, and it
// reports to files in directory rather than to the pane, since each interrupt character still to
// come would discard what it had written there and not yet shown: the settings as `stty -a` shows
// them in directory/stty, then the exit status in directory/status; its own messages, such as the
// "Killed" of a program ended by SIGKILL, go nowhere, and only the program writes to the pane.
// `arguments` follow the program as the shell reads them.
std::string ReportingToFilesShell(const std::string& program, const std::string& directory,
                                  const std::string& arguments = "");

// After the program of a ReportingToFilesShell pane has ended with that exit status: as
// ExpectTerminalGivenBack checks. Removes the two files.
void ExpectTerminalGivenBackToFiles(const TmuxSession& tmux, const std::string& directory,
                                    const std::string& exitStatus);

}  // namespace termflag
