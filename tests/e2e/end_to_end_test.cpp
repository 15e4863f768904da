/*
 * Builds the shell commands that run termflag or the probe in a pane, and takes the frame
 * counter's appearance as the sign that termflag is up and its pid can be asked for.
 */
#include "end_to_end_test.h"

#include "testing/tmux/termflag_pane.h"
#include "terminal_given_back.h"

namespace termflag {

void EndToEndTest::SetUp() {
  if (!TmuxSession::Available()) {
    GTEST_SKIP() << "tmux is not installed";
  }
}

std::vector<std::string> EndToEndTest::TermflagCommand(const std::string& redirection,
                                                       const std::string& prelude) {
  return {"/bin/sh", "-c", ReportingShell("termflag", TERMFLAG_PATH, redirection, prelude)};
}

std::vector<std::string> EndToEndTest::ProbeCommand(const std::string& redirection,
                                                    const std::string& prelude) {
  return {"/bin/sh", "-c", ReportingShell("probe", TERMFLAG_PROBE_PATH, redirection, prelude)};
}

int32_t EndToEndTest::WaitForTermflag(const TmuxSession& tmux) {
  if (!tmux.WaitForText("Frame:")) {
    ADD_FAILURE() << "termflag did not start:\n" << tmux.Capture();
    return 0;
  }
  // A pid not above 0 adds a failure but is still returned, so callers must not take it for a
  // process.
  const int32_t pid = ChildOfPane(tmux);
  EXPECT_GT(pid, 0) << "no process in the pane";
  return pid;
}

}  // namespace termflag
