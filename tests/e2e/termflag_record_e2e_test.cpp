// termflag --record in a real terminal: a session of drags, keys and a resize, ended with q,
// replays to the frame the pane shows at the end; a session killed part way replays up to where it
// was killed. The replays are termflag-replay's own, run on the recordings.
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/screen_layout.h"
#include "console/console_cell.h"
#include "end_to_end_test.h"
#include "terminal_given_back.h"
#include "testing/terminal_model/frame_check.h"
#include "testing/tmux/termflag_pane.h"
#include "testing/tmux/tmux_session.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/written_text.h"

namespace termflag {

namespace {

// The frame of a termflag-replay dump: its pass, and its grid as the dump gives it (the program's
// cells are printable ASCII with attributes of one byte, which a dump holds whole).
struct DumpedFrame {
  int64_t pass = -1;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<ConsoleCell> cells;
};

// Runs termflag-replay with the arguments and reads the one frame it dumps; pass -1, with what
// the tool said in `output`, where it failed or dumped no frame whole.
DumpedFrame ReplayFrame(const std::string& arguments, std::string& output) {
  DumpedFrame frame;
  output.clear();
  FILE* pipe =
      popen(("'" + std::string(TERMFLAG_REPLAY_PATH) + "' " + arguments + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    return frame;
  }
  char chunk[4096];
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
    output.append(chunk, n);
  }
  const int status = pclose(pipe);
  std::istringstream lines(output);
  std::string line;
  std::vector<std::string> rows;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !std::getline(lines, line) ||
      line.rfind("frame ", 0) != 0) {
    return frame;
  }
  const int64_t pass = std::stoll(line.substr(6));
  while (std::getline(lines, line)) {
    rows.push_back(line);
  }
  const size_t height = rows.size() / 2;
  const size_t width = rows.empty() ? 0 : rows[0].size();
  for (size_t y = 0; y < height; ++y) {
    if (rows[y].size() != width || rows[height + y].size() != 2 * width) {
      return frame;
    }
    for (size_t x = 0; x < width; ++x) {
      const auto attribute =
          static_cast<uint16_t>(std::stoul(rows[height + y].substr(2 * x, 2), nullptr, 16));
      frame.cells.push_back(ConsoleCell{rows[y][x], 0, attribute});
    }
  }
  frame.pass = pass;
  frame.width = static_cast<int32_t>(width);
  frame.height = static_cast<int32_t>(height);
  return frame;
}

// Empty when the pane shows the frame exactly, every glyph and colour.
std::string PaneDifference(const TmuxSession& tmux, const DumpedFrame& frame) {
  FrameCheck check;
  check.blackMayReadAsDefault = true;
  return FirstFrameDifference(tmux.CaptureScreen(), frame.cells.data(), frame.width, frame.height,
                              check);
}

class TermflagRecord : public EndToEndTest {
 protected:
  void SetUp() override {
    EndToEndTest::SetUp();
    ASSERT_FALSE(directory.path.empty()) << "no directory for the test";
  }

  // termflag --record in a pane of that size, reporting how it ended to files in the directory.
  std::vector<std::string> RecordingCommand() const {
    return {"/bin/sh", "-c",
            ReportingToFilesShell(TERMFLAG_PATH, directory.path, "--record '" + recording + "'")};
  }

  TemporaryDirectory directory;
  std::string recording = directory.path + "/session.rec";
};

}  // namespace

// The pane gives the program no alternate screen, so that the last frame stays on it once q has
// ended the program and the terminal has been given back. The keys recorded are ones the program
// gives no effect: x, Alt+x (a key it does not know) and F5.
TEST_F(TermflagRecord, TheFrameShownAtTheEndIsTheRecordingsLastReplayed) {
  TmuxSession tmux(100, 60, RecordingCommand(), "set -wg alternate-screen off\n");
  ASSERT_TRUE(tmux.WaitForText("Frame:")) << tmux.Capture();
  const ScreenLayout layout = ScreenLayoutFor(100, 60);
  const SliderPlace& wind = layout.sliders[kWindSlider];
  tmux.SendBytes(
      MouseDrag(wind.column, wind.TrackRow(), wind.column + kSliderWidth + 5, wind.TrackRow()));
  ASSERT_TRUE(tmux.WaitForText("Wind: 100")) << tmux.Capture();
  tmux.SendBytes("x\x1bx\x1b[15~");
  const int32_t ballX = layout.ballStartColumn;
  const int32_t ballY = layout.ballStartRow;
  tmux.SendBytes(MouseDrag(ballX, ballY, ballX + 6, ballY - 3));
  tmux.SendBytes(MouseDrag(80, 12, 86, 14));

  tmux.Resize(120, 30);
  const ScreenLayout small = ScreenLayoutFor(120, 30);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] {
    return tmux.CaptureScreen().RowText(small.counterRow).find("Frame:") ==
           static_cast<size_t>(small.counterColumn);
  })) << tmux.Capture();
  const SliderPlace& gravity = small.sliders[kGravitySlider];
  tmux.SendBytes(MouseDrag(gravity.column, gravity.TrackRow(), 0, gravity.TrackRow()));
  ASSERT_TRUE(tmux.WaitForText("Gravity: 0")) << tmux.Capture();
  tmux.SendKeys("q");
  ExpectTerminalGivenBackToFiles(tmux, directory.path, "0");

  const std::string text = FileText(recording);
  for (const char* line : {"\nrecording ", " 100 60\n@ 0\n", "\nkey x\nkey\nkey F5\n", "\nmouse ",
                           "\nresize 120 30\n", "\nkey q\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  std::string output;
  const DumpedFrame last = ReplayFrame("--script '" + recording + "' --dump last", output);
  ASSERT_GE(last.pass, 0) << output;
  EXPECT_EQ(last.width, 120);
  EXPECT_EQ(last.height, 30);
  EXPECT_EQ(last.pass, ShownFrame(tmux)) << "the counter shown last is the last pass's";
  std::string difference;
  EXPECT_TRUE(TmuxSession::WaitUntil([&] {
    difference = PaneDifference(tmux, last);
    return difference.empty();
  })) << difference
      << "\n"
      << tmux.Capture();
}

// Killed, the program leaves the pane showing the last frame it wrote and the recording marking
// the passes it presented: the last of them, or all but the one it was killed presenting. The
// pointer stays still for a while before the kill, so that no input of the passes around it is
// lost with the program's buffer.
TEST_F(TermflagRecord, AKilledRecordingReplaysUpToWhereItStopped) {
  TmuxSession tmux(100, 60, RecordingCommand());
  const int32_t pid = WaitForTermflag(tmux);
  ASSERT_GT(pid, 0);
  tmux.SendBytes(MouseDrag(80, 12, 90, 16));
  const ScreenLayout layout = ScreenLayoutFor(100, 60);
  const SliderPlace& drag = layout.sliders[kDragSlider];
  tmux.SendBytes(MouseDrag(drag.column, drag.TrackRow(), drag.column + 8, drag.TrackRow()));
  // Taken after all the rest: once it is in the file, so is every drag.
  tmux.SendText("x");
  ASSERT_TRUE(TmuxSession::WaitUntil(
      [&] { return FileText(recording).find("\nkey x\n") != std::string::npos; }));
  const int32_t still = ShownFrame(tmux);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return ShownFrame(tmux) > still + 10; }))
      << tmux.Capture();
  const int32_t beforeKill = ShownFrame(tmux);
  kill(pid, SIGKILL);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] {
    return FileText(directory.path + "/status") == "137\n";
  })) << "killed by SIGKILL";

  std::string output;
  const DumpedFrame last = ReplayFrame("--script '" + recording + "' --dump last", output);
  ASSERT_GE(last.pass + 1, beforeKill) << output;
  const DumpedFrame next = ReplayFrame(
      "--script '" + recording + "' --frames " + std::to_string(last.pass + 2) + " --dump last",
      output);
  ASSERT_EQ(next.pass, last.pass + 1) << output;
  std::string difference;
  EXPECT_TRUE(TmuxSession::WaitUntil([&] {
    difference = PaneDifference(tmux, last);
    return difference.empty() || PaneDifference(tmux, next).empty();
  })) << "pass "
      << last.pass << " or the next: " << difference << "\n"
      << tmux.Capture();
}

}  // namespace termflag
