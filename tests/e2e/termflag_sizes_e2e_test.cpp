// The real program in the windows users have: at 80 x 24, 120 x 30 and 190 x 50 every slider is
// there and answers the pointer to both ends, the ball follows a drag and a drag elsewhere turns
// the view; a window resized during a drag keeps everything on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/screen_layout.h"
#include "end_to_end_test.h"
#include "frame_in_pane.h"
#include "terminal_given_back.h"
#include "testing/tmux/tmux_session.h"

namespace termflag {

namespace {

constexpr int32_t kPress = 0;
constexpr int32_t kMotion = 32;

// A left-button report in SGR form for the cell (column, row), counted from 0 as the grid counts:
// the report counts from 1.
std::string Report(int32_t button, int32_t column, int32_t row, bool release = false) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column + 1) + ";" +
         std::to_string(row + 1) + (release ? "m" : "M");
}

// Pressed at `from`, moved a cell at a time (a report per cell, as a hand moves), released at
// `to`; `release` false leaves the button down.
std::string Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, bool release = true) {
  std::string reports = Report(kPress, fromX, fromY);
  int32_t x = fromX;
  int32_t y = fromY;
  while (x != toX || y != toY) {
    x += (toX > x) - (toX < x);
    y += (toY > y) - (toY < y);
    reports += Report(kMotion, x, y);
  }
  // The handle trails the pointer by one report: a last one on the same cell brings it there.
  reports += Report(kMotion, x, y);
  return release ? reports + Report(kPress, x, y, true) : reports;
}

class TermflagSizes : public EndToEndTest {};

}  // namespace

TEST_F(TermflagSizes, AtEachSizeEverySliderTheBallAndTheViewAnswerThePointer) {
  const ConsoleSize sizes[] = {{80, 24}, {120, 30}, {190, 50}};
  for (const ConsoleSize& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    const ScreenLayout layout = ScreenLayoutFor(size.width, size.height);
    TmuxSession tmux(size.width, size.height, TermflagCommand());
    ASSERT_TRUE(tmux.WaitForText("Frame:")) << tmux.Capture();
    EXPECT_TRUE(TmuxSession::WaitUntil([&] { return ShowsAllCaptions(tmux, layout); }))
        << tmux.Capture();

    // The ball from its cell six right and two up: the pole's foot goes with it.
    const auto foot = PoleFoot(tmux);
    tmux.SendBytes(Drag(layout.ballStartColumn, layout.ballStartRow, layout.ballStartColumn + 6,
                        layout.ballStartRow - 2));
    ExpectFootMoved(tmux, foot, 6, -2);

    // Fifteen cells across the sky turn the view by a radian and a half: the upright pole leans
    // over.
    ASSERT_EQ(PoleColumns(tmux), 1) << tmux.Capture();
    const int32_t skyX = layout.scene.centreColumn + static_cast<int32_t>(30 * layout.scene.scale);
    const int32_t skyY = layout.scene.centreRow - static_cast<int32_t>(16 * layout.scene.scale);
    tmux.SendBytes(Drag(skyX, skyY, skyX + 15, skyY));
    EXPECT_TRUE(TmuxSession::WaitUntil([&] { return PoleColumns(tmux) >= 3; })) << tmux.Capture();

    // Each slider to its left end and its right end, by a drag from its track's '[' to beyond.
    for (int32_t i = 0; i < kSliderCount; ++i) {
      const SliderSpec& spec = kSliderSpecs[i];
      const SliderPlace& place = layout.sliders[i];
      const std::string label = std::string(spec.caption) + ": ";
      tmux.SendBytes(Drag(place.column, place.TrackRow(), 0, place.TrackRow()));
      EXPECT_TRUE(TmuxSession::WaitUntil([&] {
        return ShowsCaption(tmux.CaptureScreen(), place, label + std::to_string(spec.minValue));
      })) << tmux.Capture();
      tmux.SendBytes(
          Drag(place.column, place.TrackRow(), place.column + kSliderWidth + 10, place.TrackRow()));
      EXPECT_TRUE(TmuxSession::WaitUntil([&] {
        return ShowsCaption(tmux.CaptureScreen(), place, label + std::to_string(spec.maxValue));
      })) << tmux.Capture();
    }

    tmux.SendKeys("q");
    ExpectTerminalGivenBack(tmux, "termflag", "0");
  }
}

// The ball's drag goes on through a resize to the smallest grid and back: at each size the grid
// is laid out for it, whole, with the whole ball on it, and the drag carries on from the pointer's
// next cell on the new grid, with the pointer's moves after it.
TEST_F(TermflagSizes, AResizeDuringADragKeepsEverythingOnScreen) {
  const ConsoleSize large{190, 50};
  const ConsoleSize small{80, 24};
  TmuxSession tmux(large.width, large.height, TermflagCommand());
  ASSERT_TRUE(tmux.WaitForText("Frame:")) << tmux.Capture();
  const ScreenLayout layout = ScreenLayoutFor(large.width, large.height);
  const int32_t x = layout.ballStartColumn;
  const int32_t y = layout.ballStartRow;
  const auto start = PoleFoot(tmux);
  tmux.SendBytes(Drag(x, y, x + 10, y - 2, false));
  ExpectFootMoved(tmux, start, 10, -2);

  tmux.Resize(small.width, small.height);
  ExpectOnScreen(tmux, ReferenceFrame(small));
  const auto onSmall = PoleFoot(tmux);
  tmux.SendBytes(Report(kMotion, 50, 16) + Report(kMotion, 48, 17) + Report(kMotion, 46, 17));
  ExpectFootMoved(tmux, onSmall, -4, 1);
  ExpectOnScreen(tmux, ReferenceFrame(small));

  tmux.Resize(large.width, large.height);
  ExpectOnScreen(tmux, ReferenceFrame(large));
  const auto onLarge = PoleFoot(tmux);
  tmux.SendBytes(Report(kMotion, 100, 36) + Report(kMotion, 98, 37) + Report(kPress, 98, 37, true));
  ExpectFootMoved(tmux, onLarge, -2, 1);
  ExpectOnScreen(tmux, ReferenceFrame(large));
  tmux.SendKeys("q");
  ExpectTerminalGivenBack(tmux, "termflag", "0");
}

}  // namespace termflag
