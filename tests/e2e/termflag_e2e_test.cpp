// The real program, as `make run` starts it, in a real terminal: tmux shows what it drew and stands
// in for the user's mouse, signals and window.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screen_layout.h"
#include "end_to_end_test.h"
#include "terminal_given_back.h"
#include "testing/tmux/termflag_pane.h"
#include "testing/tmux/tmux_session.h"
#include "tests/support/written_text.h"

namespace termflag {

namespace {

const ScreenLayout kLayout = ScreenLayoutFor(100, 60);
const int32_t kSliderColumn = kLayout.sliders[kWindSlider].column;
const int32_t kWindCaptionRow = kLayout.sliders[kWindSlider].captionRow;
const int32_t kWindTrackRow = kLayout.sliders[kWindSlider].TrackRow();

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
  EXPECT_EQ(screen.RowText(kWindCaptionRow).substr(0, 10), "  Wind: 26");
  EXPECT_EQ(screen.RowText(kWindTrackRow).substr(0, 24), "  [=====H==============]");
  EXPECT_EQ(screen.At(0, 0).ShownForeground(), 11) << "the banner is bright yellow";
  EXPECT_EQ(screen.At(kSliderColumn, kWindCaptionRow).ShownForeground(), 15)
      << "captions are bright white";
  EXPECT_EQ(screen.At(50, 33).codePoint, U'o') << "the pole's foot";
  EXPECT_EQ(tmux.Format("#{alternate_on} #{mouse_button_flag} #{mouse_sgr_flag}"), "1 1 1");
}

TEST_F(TermflagEndToEnd, DraggingTheWindSliderToItsRightEndReadsWind100) {
  TmuxSession tmux(100, 60, TermflagCommand());
  ASSERT_TRUE(tmux.WaitForText("Wind: 26")) << tmux.Capture();
  // Pressed on the track's '[', dragged far past its ']' and released there.
  tmux.SendBytes(MouseReport(kMousePress, kSliderColumn, kWindTrackRow) +
                 MouseReport(kMouseMotion, 19, kWindTrackRow) +
                 MouseReport(kMouseMotion, 59, kWindTrackRow) +
                 MouseReport(kMouseMotion, 69, kWindTrackRow));
  tmux.SendBytes(MouseReport(kMousePress, 69, kWindTrackRow, true));
  EXPECT_TRUE(tmux.WaitForText("Wind: 100")) << tmux.Capture();
  EXPECT_EQ(tmux.CaptureScreen().RowText(kWindTrackRow).substr(0, 24), "  [===================H]");
}

TEST_F(TermflagEndToEnd, DraggingTheBallMovesThePole) {
  TmuxSession tmux(100, 60, TermflagCommand());
  ASSERT_TRUE(tmux.WaitForText("Wind: 26")) << tmux.Capture();
  // From the ball's centre four cells right and two down.
  const int32_t x = kLayout.ballStartColumn;
  const int32_t y = kLayout.ballStartRow;
  tmux.SendBytes(MouseReport(kMousePress, x, y) + MouseReport(kMouseMotion, x + 2, y + 1) +
                 MouseReport(kMouseMotion, x + 4, y + 2) +
                 MouseReport(kMousePress, x + 4, y + 2, true));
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

// Like closing the window: the terminal given back, success, and no prompt.
TEST_F(TermflagEndToEnd, TheKeyQEndsItWithTheTerminalGivenBack) {
  TmuxSession tmux(100, 60, TermflagCommand());
  ASSERT_TRUE(tmux.WaitForText("Frame:")) << tmux.Capture();
  tmux.SendKeys("q");
  ExpectTerminalGivenBack(tmux, "termflag", "0");
  EXPECT_EQ(tmux.Capture().find("Press Enter"), std::string::npos) << tmux.Capture();
}

TEST_F(TermflagEndToEnd, AWindowBelowTheSmallestGridShowsHowLargeItMustBe) {
  TmuxSession tmux(70, 20, TermflagCommand());
  EXPECT_TRUE(tmux.WaitForText("termflag needs 80 x 24 cells; this window is 70 x 20"))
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
  EXPECT_EQ(FileText(dir + "/out"),
            "Exception: standard input and standard output are not terminals\nPress Enter...");
  EXPECT_EQ(FileText(dir + "/err"),
            "Exception: standard input and standard output are not terminals\nPress Enter...");
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace termflag
