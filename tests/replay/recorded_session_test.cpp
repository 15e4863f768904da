// A session of the interactive loop, recorded as it runs, replays to the frames it showed, pass
// for pass: the input of a pause cut short (a resize, a continue after a stop) is taken at once
// and shown again before the pass, and still counts as that pass's input; a pass while the cloth
// is paused is a pass.
#include <chrono>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/screen_layout.h"
#include "app/script_recorder.h"
#include "console/console_event.h"
#include "console/frame_pause.h"
#include "console/memory_console_device.h"
#include "replay/replay_script.h"
#include "replay/replay_session.h"
#include "tests/support/app_fixture.h"
#include "tests/support/temporary_directory.h"

namespace termflag {

namespace {

// The input of one pass's pause: some that cuts it short, then some at its end.
struct PauseInput {
  std::vector<ConsoleEvent> early;
  std::vector<ConsoleEvent> late;
};

// The user at the interactive loop: it hands each pause's input to the device and keeps the frame
// each pass presented, the last one presented when a pause begins.
class UserPause : public FramePause {
 public:
  UserPause(MemoryConsoleDevice& device, std::vector<PauseInput> pauses)
      : device(device), pauses(std::move(pauses)) {}

  void Wait(int32_t) override { ADD_FAILURE() << "the loop waits until the period's end"; }

  bool WaitUntil(Clock::time_point end) override {
    if (passFrames.empty() || end != lastEnd) {
      lastEnd = end;
      passFrames.push_back(device.frames.back());
      cutShort = false;
    }
    const PauseInput& input = pauses.at(passFrames.size() - 1);
    if (!cutShort && !input.early.empty()) {
      cutShort = true;
      device.input.insert(device.input.end(), input.early.begin(), input.early.end());
      return false;
    }
    device.input.insert(device.input.end(), input.late.begin(), input.late.end());
    return true;
  }

  std::vector<std::vector<ConsoleCell>> passFrames;

 private:
  MemoryConsoleDevice& device;
  std::vector<PauseInput> pauses;
  Clock::time_point lastEnd;
  bool cutShort = false;
};

ConsoleEvent Press(int32_t x, int32_t y, bool left = true) {
  return MouseEvent(static_cast<int16_t>(x), static_cast<int16_t>(y), left ? kLeftButton : 0);
}

}  // namespace

TEST(RecordedSessionTest, ReplaysToTheFramesTheLoopShowedPassForPass) {
  TemporaryDirectory directory;
  ASSERT_FALSE(directory.path.empty());
  const std::string path = directory.path + "/session.rec";
  const ConsoleSize start{120, 30};
  const ScreenLayout layout = ScreenLayoutFor(start.width, start.height);
  const SliderPlace& wind = layout.sliders[kWindSlider];
  const int32_t ballX = layout.ballStartColumn;
  const int32_t ballY = layout.ballStartRow;
  const std::vector<PauseInput> pauses = {
      {{}, {Press(wind.column, wind.TrackRow())}},
      {{}, {Press(wind.column + 12, wind.TrackRow())}},
      // The slider's handle moves as the input is taken, and is shown at once at the new size.
      {{ResizeEvent(190, 50), Press(wind.column + 15, wind.TrackRow())},
       {Press(wind.column + 15, wind.TrackRow(), false)}},
      {{}, {KeyEvent('x'), KeyEvent(Key{}), Press(95, 40)}},
      {{}, {Press(99, 41)}},
      // A pause cut short without a new size, as a continue after a stop cuts it.
      {{Press(103, 41)}, {Press(103, 41, false), KeyEvent(NamedKey::kF5)}},
      {{ResizeEvent(80, 24)}, {}},
      {{}, {Press(ballX, ballY)}},
      {{Press(ballX + 3, ballY - 1)}, {Press(ballX + 3, ballY - 1, false)}},
      // Paused, a pass shows the last frame's counter again, and is a pass all the same.
      {{}, {KeyEvent(' ')}},
      {{}, {KeyEvent(NamedKey::kTab), KeyEvent(NamedKey::kRight)}},
      {{ResizeEvent(100, 60)}, {KeyEvent(' ')}},
      {{}, {}},
      {{}, {KeyEvent('q')}},
  };

  MemoryConsoleDevice device(start);
  UserPause pause(device, pauses);
  ScriptRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(path, error)) << error;
  {
    Application app(device);
    app.RecordTo(recorder);
    app.Run(pause);
  }
  recorder.Finish();
  const std::vector<std::vector<ConsoleCell>>& shown = pause.passFrames;
  ASSERT_EQ(shown.size(), pauses.size());
  EXPECT_GT(device.frames.size(), shown.size()) << "frames shown again in pauses cut short";

  std::ifstream in(path, std::ios::binary);
  ReplayScript script;
  ASSERT_TRUE(ParseReplayScript(in, script, error)) << error;
  ASSERT_TRUE(script.recording.has_value());
  EXPECT_EQ(script.recording->console.width, start.width);
  EXPECT_EQ(script.recording->console.height, start.height);
  ASSERT_EQ(script.recording->passes, static_cast<int64_t>(shown.size()));

  ReplaySession session(std::move(script), start);
  for (size_t pass = 0; pass < shown.size(); ++pass) {
    session.RunPass();
    EXPECT_TRUE(SameGrid(session.frame, shown[pass])) << "pass " << pass;
  }
  EXPECT_TRUE(SameGrid(session.frame, device.frames.back())) << "the frame shown last";
  EXPECT_TRUE(session.app.QuitRequested());
}

}  // namespace termflag
