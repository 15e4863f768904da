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
#include "testing/tmux/termflag_pane.h"
#include "testing/tmux/tmux_session.h"

namespace termflag {

namespace {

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
    const auto foot = ShownPoleFoot(tmux);
    tmux.SendBytes(MouseDrag(layout.ballStartColumn, layout.ballStartRow,
                             layout.ballStartColumn + 6, layout.ballStartRow - 2));
    ExpectFootMoved(tmux, foot, 6, -2);

    // Fifteen cells across the sky turn the view by a radian and a half: the upright pole leans
    // over.
    ASSERT_EQ(PoleColumns(tmux), 1) << tmux.Capture();
    const int32_t skyX = layout.scene.centreColumn + static_cast<int32_t>(30 * layout.scene.scale);
    const int32_t skyY = layout.scene.centreRow - static_cast<int32_t>(16 * layout.scene.scale);
    tmux.SendBytes(MouseDrag(skyX, skyY, skyX + 15, skyY));
    EXPECT_TRUE(TmuxSession::WaitUntil([&] { return PoleColumns(tmux) >= 3; })) << tmux.Capture();

    // Each slider to its left end and its right end, by a drag from its track's '[' to beyond.
    for (int32_t i = 0; i < kSliderCount; ++i) {
      const SliderDefinition& definition = kSliderDefinitions[i];
      const SliderPlace& place = layout.sliders[i];
      const std::string label = std::string(definition.caption) + ": ";
      tmux.SendBytes(MouseDrag(place.column, place.TrackRow(), 0, place.TrackRow()));
      EXPECT_TRUE(TmuxSession::WaitUntil([&] {
        return ShowsCaption(tmux.CaptureScreen(), place,
                            label + std::to_string(definition.minValue));
      })) << tmux.Capture();
      tmux.SendBytes(MouseDrag(place.column, place.TrackRow(), place.column + kSliderWidth + 10,
                               place.TrackRow()));
      EXPECT_TRUE(TmuxSession::WaitUntil([&] {
        return ShowsCaption(tmux.CaptureScreen(), place,
                            label + std::to_string(definition.maxValue));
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
  const auto start = ShownPoleFoot(tmux);
  tmux.SendBytes(MouseDrag(x, y, x + 10, y - 2, false));
  ExpectFootMoved(tmux, start, 10, -2);

  tmux.Resize(small.width, small.height);
  ExpectOnScreen(tmux, ReferenceFrame(small));
  const auto onSmall = ShownPoleFoot(tmux);
  tmux.SendBytes(MouseReport(kMouseMotion, 50, 16) + MouseReport(kMouseMotion, 48, 17) +
                 MouseReport(kMouseMotion, 46, 17));
  ExpectFootMoved(tmux, onSmall, -4, 1);
  ExpectOnScreen(tmux, ReferenceFrame(small));

  tmux.Resize(large.width, large.height);
  ExpectOnScreen(tmux, ReferenceFrame(large));
  const auto onLarge = ShownPoleFoot(tmux);
  tmux.SendBytes(MouseReport(kMouseMotion, 100, 36) + MouseReport(kMouseMotion, 98, 37) +
                 MouseReport(kMousePress, 98, 37, true));
  ExpectFootMoved(tmux, onLarge, -2, 1);
  ExpectOnScreen(tmux, ReferenceFrame(large));
  tmux.SendKeys("q");
  ExpectTerminalGivenBack(tmux, "termflag", "0");
}

}  // namespace termflag
