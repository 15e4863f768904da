#pragma once

#include <string>

#include "support/tmux_session.h"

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
