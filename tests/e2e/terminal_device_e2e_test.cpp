// The terminal device in a real terminal: the probe program runs in tmux, which shows what it drew
// and stands in for the user's mouse, keys, signals and window.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "end_to_end_test.h"
#include "testing/terminal_model/frame_check.h"
#include "testing/terminal_model/probe_frame.h"
#include "testing/tmux/termflag_pane.h"
#include "testing/tmux/tmux_session.h"
#include "terminal_given_back.h"

namespace termflag {

// Tests of the probe, each in its own tmux session. The usual path: StartProbe waits for the
// drawing and reads the pid off the screen, the test puts that pid and the events it sent into a
// ProbeFrame, and ExpectShowsProbeFrame compares the pane with the cells that frame yields.
class TerminalDeviceEndToEnd : public EndToEndTest {
 protected:
  // Starts the probe and waits until it has drawn its frame; returns its pid.
  int32_t StartProbe(TmuxSession& tmux) {
    if (!tmux.WaitForText("termflag terminal probe")) {
      ADD_FAILURE() << "the probe did not draw:\n" << tmux.Capture();
      // A function that returns a value cannot use ASSERT_, so failure is recorded and 0 returned;
      // tests that go on to use the pid check it first.
      return 0;
    }
    int32_t pid = 0;
    std::istringstream lines(tmux.Capture());
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind("pid ", 0) == 0) {
        // stoi stops at the first character that is no digit, so whatever follows the number on
        // the row does no harm.
        pid = std::stoi(line.substr(4));
      }
    }
    EXPECT_GT(pid, 0);
    return pid;
  }

  // Waits until the pane shows exactly the probe's frame for that pid and input log.
  void ExpectShowsProbeFrame(const TmuxSession& tmux, const ProbeFrame& frame) {
    const std::vector<ConsoleCell> cells = frame.Cells();
    FrameCheck check;
    check.blackMayReadAsDefault = true;
    // Kept outside the lambda so that the last poll's mismatch is there to report after a timeout.
    std::string difference;
    const bool shown = TmuxSession::WaitUntil([&] {
      difference = FirstFrameDifference(tmux.CaptureScreen(), cells.data(), kProbeWidth,
                                        kProbeHeight, check);
      return difference.empty();
    });
    EXPECT_TRUE(shown) << difference << "\n" << tmux.Capture();
  }

  void ExpectRestored(const TmuxSession& tmux, const std::string& exitStatus) {
    ExpectTerminalGivenBack(tmux, "probe", exitStatus);
  }
};

TEST_F(TerminalDeviceEndToEnd, ShowsItsFrameInItsColoursWithTheTerminalInItsModes) {
  TmuxSession tmux(kProbeWidth, kProbeHeight, ProbeCommand());
  ProbeFrame frame;
  // The pid is part of what the probe draws, so it must be set before the frames are compared.
  frame.pid = StartProbe(tmux);
  ExpectShowsProbeFrame(tmux, frame);
  const TerminalModel screen = tmux.CaptureScreen();
  // rfind with position 0 matches only at the start of the row, so this is a prefix test.
  EXPECT_EQ(screen.RowText(6).rfind("  \u263A\u2665\u2502\u2588\u03B1 ", 0), 0u)
      << screen.RowText(6);
  // Console attributes hold blue in bit 0 and red in bit 2, terminal colours the reverse: 14 is 8
  // + 4 + 2 (bright, red, green), which becomes 8 + 1 + 2 = 11.
  EXPECT_EQ(screen.At(0, 0).ShownForeground(), 11) << "attribute 14 is bright yellow";
  EXPECT_EQ(screen.At(99, 59).codePoint, U'Z') << "the last cell is written";
  // On the alternate screen, cursor hidden, automatic wrap off.
  EXPECT_EQ(tmux.Format("#{alternate_on} #{cursor_flag} #{wrap_flag}"), "1 0 0");
  EXPECT_EQ(tmux.Format("#{mouse_button_flag} #{mouse_sgr_flag}"), "1 1");
  EXPECT_EQ(tmux.Format("#{cursor_x} #{cursor_y}"), "2 56") << "the hidden cursor is parked";
}

TEST_F(TerminalDeviceEndToEnd, RecordsALeftButtonDragSentAsSgrReports) {
  TmuxSession tmux(kProbeWidth, kProbeHeight, ProbeCommand());
  ProbeFrame frame;
  frame.pid = StartProbe(tmux);
  // SGR reports count cells from 1 and add 32 to the button for motion: 0;11;21 is a press at cell
  // (10, 20), and 32;15;21 a move to (14, 20). A final small m is the release.
  tmux.SendBytes("\x1b[<0;11;21M\x1b[<32;15;21M");
  tmux.SendBytes("\x1b[<32;20;23M\x1b[<0;20;23m");
  for (const ConsoleEvent& event : {MouseEvent(10, 20, 1), MouseEvent(14, 20, 1),
                                    MouseEvent(19, 22, 1), MouseEvent(19, 22, 0)}) {
    // Recorded in the order sent, because the expected frame includes the input log.
    frame.Record(event);
  }
  ExpectShowsProbeFrame(tmux, frame);
}

TEST_F(TerminalDeviceEndToEnd, GivesTheTerminalBackWhenItEndsOnAKey) {
  TmuxSession tmux(kProbeWidth, kProbeHeight, ProbeCommand());
  StartProbe(tmux);
  tmux.SendKeys("q");
  ExpectRestored(tmux, "0");
}

TEST_F(TerminalDeviceEndToEnd, GivesTheTerminalBackAndDiesOfEachEndingSignal) {
  // A shell reports death by a signal as 128 plus its number: SIGINT is 2, so 130; SIGTERM is 15,
  // so 143.
  const EndingSignal cases[] = {{SIGINT, "130"},  {SIGTERM, "143"}, {SIGHUP, "129"},
                                {SIGQUIT, "131"}, {SIGSEGV, "139"}, {SIGABRT, "134"}};
  for (const EndingSignal& c : cases) {
    SCOPED_TRACE(strsignal(c.number));
    TmuxSession tmux(kProbeWidth, kProbeHeight, ProbeCommand());
    const int32_t pid = StartProbe(tmux);
    // To kill(), pid 0 means the caller's own process group, so a failed start must stop here.
    ASSERT_GT(pid, 0);
    SendEndingSignal(tmux, pid, c.number);
    ExpectRestored(tmux, c.exitStatus);
  }
}

// Ctrl+Z needs a shell with job control: in the pane's own process group, without one, the stop
// would be discarded.
TEST_F(TerminalDeviceEndToEnd, SuspendsWithTheTerminalGivenBackAndRepaintsWhenContinued) {
  if (access("/bin/bash", X_OK) != 0) {
    GTEST_SKIP() << "no bash for job control";
  }
  TmuxSession tmux(kProbeWidth, kProbeHeight, {"/bin/bash", "--norc", "--noprofile", "-i"});
  // The parentheses make the three commands one job: without them bash would go on to the echo as
  // soon as the probe stopped, and report the stop instead of the exit.
  tmux.SendText("(" + std::string(TERMFLAG_PROBE_PATH) + "; echo \"probe-exit=$?\"; stty -a)");
  tmux.SendKeys("Enter");
  ProbeFrame frame;
  frame.pid = StartProbe(tmux);
  tmux.SendKeys("C-z");
  EXPECT_TRUE(TmuxSession::WaitUntil([&] {
    return tmux.Format("#{alternate_on} #{mouse_button_flag} #{cursor_flag}") == "0 0 1";
  })) << tmux.Capture();
  // fg before the probe has stopped would be lost on it.
  EXPECT_TRUE(TmuxSession::WaitUntil([&] { return ProcessState(frame.pid) == "T"; }));
  tmux.SendText("fg");
  tmux.SendKeys("Enter");
  EXPECT_TRUE(TmuxSession::WaitUntil([&] {
    return tmux.Format("#{alternate_on} #{mouse_button_flag} #{cursor_flag}") == "1 1 0";
  })) << tmux.Capture();
  // Still the frame from before the stop: same pid, and no input recorded in between.
  ExpectShowsProbeFrame(tmux, frame);
  tmux.SendKeys("q");
  ExpectRestored(tmux, "0");
}

TEST_F(TerminalDeviceEndToEnd, ShowsTheSizeNoticeInATooSmallWindow) {
  TmuxSession tmux(80, 24, ProbeCommand());
  ASSERT_TRUE(tmux.WaitForText("termflag needs 100 x 60 cells; this window is 80 x 24"))
      << tmux.Capture();
  const TerminalModel screen = tmux.CaptureScreen();
  // Row 23 is the last of the 24: the notice takes the bottom row while the frame's top row still
  // shows.
  EXPECT_EQ(screen.RowText(23).rfind("termflag needs", 0), 0u);
  EXPECT_TRUE(screen.At(0, 23).attributes & kModelReverse);
  EXPECT_EQ(screen.RowText(0).rfind("termflag terminal probe", 0), 0u);
}

TEST_F(TerminalDeviceEndToEnd, RepaintsExactlyAfterEachResize) {
  TmuxSession tmux(kProbeWidth, kProbeHeight, ProbeCommand());
  ProbeFrame frame;
  frame.pid = StartProbe(tmux);
  // Smaller than the frame both ways, then larger, then an exact fit, all in one session, so each
  // repaint starts from what the previous size left.
  for (const auto& [width, height] : {std::pair{60, 20}, std::pair{140, 70}, std::pair{100, 60}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    tmux.Resize(width, height);
    ExpectShowsProbeFrame(tmux, frame);
  }
}

// With SIGHUP ignored (nohup), the first write to the vanished terminal fails and ends it.
TEST_F(TerminalDeviceEndToEnd, EndsWhenItsPaneIsKilledWhetherOrNotItIgnoresSighup) {
  // An ignored signal stays ignored across exec, so the second prelude starts the probe deaf to
  // SIGHUP. The argument after the script becomes $0, which spares the path any quoting within it.
  for (const char* prelude : {"", "trap '' HUP; "}) {
    SCOPED_TRACE(prelude);
    // The probe is the pane's own process, so that tmux reaps it when it ends.
    TmuxSession tmux(kProbeWidth, kProbeHeight,
                     {"/bin/sh", "-c", prelude + std::string("exec \"$0\""), TERMFLAG_PROBE_PATH});
    const int32_t pid = StartProbe(tmux);
    ASSERT_GT(pid, 0);
    tmux.KillPane();
    // Gone, or a zombie not reaped yet: either way no longer running.
    const auto ended = [pid] {
      const std::string state = ProcessState(pid);
      return state.empty() || state == "Z";
    };
    EXPECT_TRUE(TmuxSession::WaitUntil(ended, std::chrono::seconds(5)));
  }
}

// What is added to the probe's command line, and the text it must then show.
struct NotATerminalCase {
  const char* redirection;
  const char* message;
};

TEST_F(TerminalDeviceEndToEnd, RefusesToStartWhenStandardInputOrOutputIsNotATerminal) {
  const NotATerminalCase cases[] = {
      {">/dev/null", "Exception: standard output is not a terminal"},
      {"</dev/null", "Exception: standard input is not a terminal"},
      {"</dev/null >/dev/null", "Exception: standard input and standard output are not terminals"},
  };
  for (const NotATerminalCase& c : cases) {
    SCOPED_TRACE(c.redirection);
    TmuxSession tmux(kProbeWidth, kProbeHeight, ProbeCommand(c.redirection));
    // The exit line comes after the probe has ended, so its message is already on screen when the
    // next check looks for it.
    ASSERT_TRUE(tmux.WaitForText("probe-exit=")) << tmux.Capture();
    EXPECT_NE(tmux.Capture().find(c.message), std::string::npos) << tmux.Capture();
    EXPECT_NE(tmux.Capture().find("probe-exit=1"), std::string::npos);
  }
}

}  // namespace termflag
