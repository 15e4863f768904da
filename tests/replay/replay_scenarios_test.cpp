#include "replay/replay_scenarios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/ansi/terminal_encoder.h"
#include "testing/terminal_model/frame_check.h"
#include "testing/terminal_model/terminal_model.h"

namespace termflag {

namespace {

constexpr uint16_t kBallAttribute = 4;

// Recorded once: every test here looks at the same four runs.
const std::vector<RecordedFrames>& Recordings() {
  static const std::vector<RecordedFrames> recordings = [] {
    std::vector<RecordedFrames> all;
    for (const ReplayScenario& scenario : ReplayScenarios()) {
      all.push_back(RecordFrames(scenario));
    }
    return all;
  }();
  return recordings;
}

std::string Text(const RecordedFrames& frames, size_t frame, int32_t column, int32_t row,
                 int32_t length) {
  std::string text;
  for (int32_t i = 0; i < length; ++i) {
    text +=
        frames.frames[frame].cells[static_cast<size_t>(row) * frames.width + column + i].asciiChar;
  }
  return text;
}

// The middle column of the ball's drawing, from its leftmost to its rightmost cell.
int32_t BallMiddle(const RecordedFrames& frames, size_t frame) {
  int32_t left = frames.width;
  int32_t right = -1;
  for (int32_t row = 0; row < frames.height; ++row) {
    for (int32_t column = 0; column < frames.width; ++column) {
      const ConsoleCell& cell =
          frames.frames[frame].cells[static_cast<size_t>(row) * frames.width + column];
      if (cell.asciiChar == '.' && cell.attributes == kBallAttribute) {
        left = std::min(left, column);
        right = std::max(right, column);
      }
    }
  }
  return (left + right) / 2;
}

// Where the ball's dots are.
std::vector<bool> BallDots(const RecordedFrame& frame) {
  std::vector<bool> dots;
  for (const ConsoleCell& cell : frame.cells) {
    dots.push_back(cell.asciiChar == '.' && cell.attributes == kBallAttribute);
  }
  return dots;
}

struct Motion {
  int32_t ballLeftmost;
  int32_t ballRightmost;
  std::vector<std::string> windCaptions;
  int32_t framesWithOtherBallDots;  // frames whose ball differs from the idle run's at that pass
};

Motion MotionOf(const RecordedFrames& frames) {
  const RecordedFrames& idle = Recordings()[0];
  Motion motion{frames.width, -1, {}, 0};
  for (size_t frame = 0; frame < frames.frames.size(); ++frame) {
    const int32_t middle = BallMiddle(frames, frame);
    motion.ballLeftmost = std::min(motion.ballLeftmost, middle);
    motion.ballRightmost = std::max(motion.ballRightmost, middle);
    const std::string caption = Text(frames, frame, 2, 56, 9);
    if (std::find(motion.windCaptions.begin(), motion.windCaptions.end(), caption) ==
        motion.windCaptions.end()) {
      motion.windCaptions.push_back(caption);
    }
    motion.framesWithOtherBallDots +=
        BallDots(frames.frames[frame]) != BallDots(idle.frames[frame]);
  }
  return motion;
}

}  // namespace

TEST(ReplayScenariosTest, AreFiveRunsOf300PassesOfTheWholeGrid) {
  const std::vector<ReplayScenario> scenarios = ReplayScenarios();
  ASSERT_EQ(scenarios.size(), 5u);
  const char* const names[] = {"idle", "slider-drag", "view-rotation", "ball-drag", "tour"};
  for (size_t i = 0; i < scenarios.size(); ++i) {
    EXPECT_EQ(scenarios[i].name, names[i]);
    EXPECT_EQ(scenarios[i].passes, 300);
    const RecordedFrames& frames = Recordings()[i];
    EXPECT_EQ(frames.width, 100);
    EXPECT_EQ(frames.height, 60);
    ASSERT_EQ(frames.frames.size(), 300u) << names[i];
    EXPECT_EQ(Text(frames, 299, 86, 57, 10), "Frame: 299") << names[i];
  }
  EXPECT_TRUE(scenarios[0].script.records.empty());
}

// Each run moves what its name says and nothing else: the slider's handle sweeps its whole track,
// the rotation turns the ball in place, the drag carries it a dozen columns either way; the tour
// does all three.
TEST(ReplayScenariosTest, EachMovesWhatItsNameSays) {
  const Motion idle = MotionOf(Recordings()[0]);
  const Motion slider = MotionOf(Recordings()[1]);
  const Motion rotation = MotionOf(Recordings()[2]);
  const Motion ball = MotionOf(Recordings()[3]);
  const Motion tour = MotionOf(Recordings()[4]);

  EXPECT_EQ(idle.windCaptions, std::vector<std::string>{"Wind: 26 "});
  EXPECT_EQ(idle.ballLeftmost, idle.ballRightmost);

  EXPECT_NE(std::find(slider.windCaptions.begin(), slider.windCaptions.end(), "Wind: 0  "),
            slider.windCaptions.end());
  EXPECT_NE(std::find(slider.windCaptions.begin(), slider.windCaptions.end(), "Wind: 100"),
            slider.windCaptions.end());
  EXPECT_GE(slider.windCaptions.size(), 20u);
  EXPECT_EQ(slider.ballLeftmost, slider.ballRightmost);

  EXPECT_EQ(rotation.windCaptions, idle.windCaptions);
  // The turning wireframe moves its outermost dots by a column, and the flag, drawn over the ball,
  // hides one of them now and then: the middle of the dots shown wanders by up to two columns
  // while the ball stays put. Which dots the flag hides depends, after the first passes, on the
  // last bit of the C library's sine and cosine: Windows' differ from glibc's.
  EXPECT_LE(rotation.ballRightmost - rotation.ballLeftmost, 2);
  EXPECT_GT(rotation.framesWithOtherBallDots, 250);

  EXPECT_EQ(ball.windCaptions, idle.windCaptions);
  EXPECT_GE(ball.ballRightmost - ball.ballLeftmost, 24);

  for (const char* end : {"Wind: 0  ", "Wind: 100"}) {
    EXPECT_NE(std::find(tour.windCaptions.begin(), tour.windCaptions.end(), end),
              tour.windCaptions.end());
  }
  EXPECT_GE(tour.ballRightmost - tour.ballLeftmost, 24);
  // Its last two hundred passes carry the ball off and turn it.
  EXPECT_GT(tour.framesWithOtherBallDots, 190);
}

// The encoder on the program's own frames: after each, the modelled terminal shows exactly it.
static void ExpectEncoderShowsEveryFrame(bool backColourErase) {
  for (size_t scenario = 0; scenario < Recordings().size(); ++scenario) {
    const RecordedFrames& frames = Recordings()[scenario];
    TerminalEncoder encoder(TermflagSizeNotice);
    const TerminalWindow terminal{frames.width, frames.height, true, backColourErase};
    TerminalModel model(frames.width, frames.height);
    model.backColourErase = backColourErase;
    model.Feed("\x1b[?7l");
    std::string out;
    for (size_t frame = 0; frame < frames.frames.size(); ++frame) {
      SCOPED_TRACE(testing::Message() << "scenario " << scenario << " frame " << frame);
      const RecordedFrame& recorded = frames.frames[frame];
      out.clear();
      encoder.Encode(GridView{recorded.cells.data(), frames.width, frames.height, recorded.cursorX,
                              recorded.cursorY},
                     terminal, out);
      model.Feed(out);
      ASSERT_TRUE(model.errors.empty()) << model.errors.front();
      ASSERT_EQ(FirstFrameDifference(model, recorded.cells.data(), frames.width, frames.height,
                                     FrameCheck()),
                "");
      ASSERT_EQ(model.cursorColumn, recorded.cursorX);
      ASSERT_EQ(model.cursorRow, recorded.cursorY);
    }
    EXPECT_EQ(model.scrolls, 0);
  }
}

// On a terminal that erases with the current background, and on one that erases with its own
// default colours.
TEST(ReplayScenariosTest, EncoderShowsEveryFrameOfEveryScenarioExactly) {
  ExpectEncoderShowsEveryFrame(true);
  ExpectEncoderShowsEveryFrame(false);
}

}  // namespace termflag
