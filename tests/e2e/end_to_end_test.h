#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testing/tmux/tmux_session.h"

namespace termflag {

// What the end-to-end tests share: each is skipped where tmux is not installed, and each runs its
// program, termflag or the terminal probe, in a tmux pane of its own under a ReportingShell
// (terminal_given_back.h), which tells how the program ended and what it left behind.
class EndToEndTest : public testing::Test {
 protected:
  void SetUp() override;

  // The pane's command: the program run with the shell redirection, after the shell prelude.
  static std::vector<std::string> TermflagCommand(const std::string& redirection = "",
                                                  const std::string& prelude = "");
  static std::vector<std::string> ProbeCommand(const std::string& redirection = "",
                                               const std::string& prelude = "");

  // Waits until termflag shows its frame counter in the pane; returns its pid, or 0 after adding a
  // failure when it does not start.
  static int32_t WaitForTermflag(const TmuxSession& tmux);
};

}  // namespace termflag
