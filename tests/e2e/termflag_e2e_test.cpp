// The real program, as `make run` starts it, in a real terminal: tmux shows what it drew and stands
// in for the user's mouse, signals and window.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "end_to_end_test.h"
#include "support/termflag_pane.h"
#include "support/tmux_session.h"
#include "terminal_given_back.h"

namespace {

class TermflagEndToEnd : public EndToEndTest {};

}  // namespace

TEST_F(TermflagEndToEnd, ShowsTheSceneAndCountsFrames) {
  TmuxSession tmux(100, 60, TermflagCommand());
  ASSERT_TRUE(tmux.WaitForText("3D Graphics and physics engine rendered to text console."))
      << tmux.Capture();
  const int first = ShownFrame(tmux);
  EXPECT_GE(first, 0) << tmux.Capture();
  EXPECT_TRUE(TmuxSession::WaitUntil([&] { return ShownFrame(tmux) > first + 5; }))
      << tmux.Capture();
  const TerminalModel screen = tmux.CaptureScreen();
  EXPECT_EQ(screen.RowText(56).substr(0, 10), "  Wind: 26");
  EXPECT_EQ(screen.RowText(57).substr(0, 24), "  [=====H==============]");
  EXPECT_EQ(screen.At(0, 0).ShownForeground(), 11) << "the banner is bright yellow";
  EXPECT_EQ(screen.At(2, 56).ShownForeground(), 15) << "captions are bright white";
  EXPECT_EQ(screen.At(50, 33).codePoint, U'o') << "the pole's foot";
  EXPECT_EQ(tmux.Format("#{alternate_on} #{mouse_button_flag} #{mouse_sgr_flag}"), "1 1 1");
}

TEST_F(TermflagEndToEnd, DraggingTheWindSliderToItsRightEndReadsWind100) {
  TmuxSession tmux(100, 60, TermflagCommand());
  ASSERT_TRUE(tmux.WaitForText("Wind: 26")) << tmux.Capture();
  // SGR reports are 1-based: the track's first cell (2, 57) is column 3, row 58.
  tmux.SendBytes("\x1b[<0;3;58M\x1b[<32;20;58M\x1b[<32;60;58M\x1b[<32;70;58M");
  tmux.SendBytes("\x1b[<0;70;58m");
  EXPECT_TRUE(tmux.WaitForText("Wind: 100")) << tmux.Capture();
  EXPECT_EQ(tmux.CaptureScreen().RowText(57).substr(0, 24), "  [===================H]");
}

TEST_F(TermflagEndToEnd, DraggingTheBallMovesThePole) {
  TmuxSession tmux(100, 60, TermflagCommand());
  ASSERT_TRUE(tmux.WaitForText("Wind: 26")) << tmux.Capture();
  // From the ball's centre (50, 43) four cells right and two down.
  tmux.SendBytes("\x1b[<0;51;44M\x1b[<32;53;45M\x1b[<32;55;46M\x1b[<0;55;46m");
  EXPECT_TRUE(TmuxSession::WaitUntil([&] {
    const TerminalModel screen = tmux.CaptureScreen();
    return screen.At(54, 35).codePoint == U'o' && screen.At(50, 33).codePoint != U'o';
  })) << tmux.Capture();
}

TEST_F(TermflagEndToEnd, SigtermEndsItWithTheTerminalGivenBack) {
  TmuxSession tmux(100, 60, TermflagCommand());
  const int32_t pid = WaitForTermflag(tmux);
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
  ExpectTerminalGivenBack(tmux, "termflag", "143");
}

TEST_F(TermflagEndToEnd, ATooSmallWindowShowsHowLargeItMustBe) {
  TmuxSession tmux(80, 24, TermflagCommand());
  EXPECT_TRUE(tmux.WaitForText("termflag needs 100 x 60 cells; this window is 80 x 24"))
      << tmux.Capture();
  EXPECT_EQ(tmux.CaptureScreen().RowText(0).rfind("3D Graphics and physics engine", 0), 0u);
}

// Without a terminal the entry routine reports the device's error, and its prompt, on standard
// output as it always does and, since nobody would see them there, on standard error too; then it
// waits for Enter and ends with a failure status.
TEST(TermflagEntryTest, AnErrorIsReportedAndEndsWithAFailureStatus) {
  char pattern[] = "/tmp/termflag-entry-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string command =
      std::string("'") + TERMFLAG_PATH + "' </dev/null >" + dir + "/out 2>" + dir + "/err";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const auto read = [](const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  EXPECT_EQ(read(dir + "/out"),
            "Exception: standard input and standard output are not terminals\nPress Enter...");
  EXPECT_EQ(read(dir + "/err"),
            "Exception: standard input and standard output are not terminals\nPress Enter...");
  std::system(("rm -rf '" + dir + "'").c_str());
}
