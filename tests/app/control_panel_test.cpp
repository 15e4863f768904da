#include "app/control_panel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "app/screen_layout.h"
#include "console/console_event.h"

namespace termflag {

namespace {

const ScreenLayout kLayout = ScreenLayoutFor(100, 60);
constexpr int32_t kSliderColumn = 2;

int32_t CaptionRow(SliderIndex index) {
  return kLayout.sliders[index].captionRow;
}

class ControlPanelTest : public ::testing::Test {
 protected:
  void Press(int32_t x, int32_t y) {
    panel.Dispatch(MouseEvent(static_cast<int16_t>(x), static_cast<int16_t>(y), kLeftButton));
  }
  void Release(int32_t x, int32_t y) {
    panel.Dispatch(MouseEvent(static_cast<int16_t>(x), static_cast<int16_t>(y), 0));
  }

  ControlPanel panel{kLayout};
};

}  // namespace

TEST_F(ControlPanelTest, RegistersTheAreasThenTheSlidersFromTheBottomUp) {
  const WidgetList& widgets = panel.Widgets();
  ASSERT_EQ(widgets.WidgetCount(), 2 + kSliderCount);
  EXPECT_EQ(widgets.WidgetAtIndex(0), &panel.RotateArea());
  EXPECT_EQ(widgets.WidgetAtIndex(1), &panel.BallArea());
  for (int32_t i = 0; i < kSliderCount; ++i) {
    const SliderWidget& slider = panel.Slider(static_cast<SliderIndex>(i));
    EXPECT_EQ(widgets.WidgetAtIndex(2 + i), &slider) << i;
    EXPECT_EQ(slider.Label(), kSliderDefinitions[i].caption);
    EXPECT_EQ(slider.X(), kSliderColumn);
    EXPECT_EQ(slider.Width(), kSliderWidth);
    if (i > 0) {
      EXPECT_LT(slider.Y(), panel.Slider(static_cast<SliderIndex>(i - 1)).Y()) << i;
    }
  }
  EXPECT_EQ(panel.RotateArea().Width(), 100);
  EXPECT_EQ(panel.RotateArea().Height(), 60);
  EXPECT_EQ(panel.BallArea().Width(), 12);
  EXPECT_EQ(panel.BallArea().Height(), 12);
}

// What the handles' whole-cell places make of the start values: the captions at start.
TEST_F(ControlPanelTest, SlidersStartWhereTheirStartValuesPutTheHandles) {
  const struct {
    SliderIndex slider;
    int32_t row;
    int32_t handleX;
    int32_t value;
  } starts[] = {{kWindSlider, 56, 8, 26},
                {kGravitySlider, 53, 10, 736},
                {kSpringSlider, 50, 17, 148},
                {kDragSlider, 47, 5, 10},
                {kTurbulenceSlider, 44, 10, 7}};
  for (const auto& s : starts) {
    const SliderWidget& slider = panel.Slider(s.slider);
    EXPECT_EQ(slider.Y(), s.row) << slider.Label();
    EXPECT_EQ(slider.HandleX(), s.handleX) << slider.Label();
    EXPECT_EQ(slider.Value(), s.value) << slider.Label();
  }
  const SliderSettings settings = panel.Settings();
  EXPECT_EQ(settings.wind, 26);
  EXPECT_EQ(settings.gravity, 736);
  EXPECT_EQ(settings.springConstant, 148);
  EXPECT_EQ(settings.drag, 10);
  EXPECT_EQ(settings.turbulence, 7);
}

// The ball's area is left at (0, 0), where it stands until the first pass places it.
TEST_F(ControlPanelTest, PressesFindSlidersBallAreaOrRotateArea) {
  const Widget* rotate = &panel.RotateArea();
  const Widget* ball = &panel.BallArea();
  const Widget* wind = &panel.Slider(kWindSlider);
  const Widget* gravity = &panel.Slider(kGravitySlider);
  const Widget* turbulence = &panel.Slider(kTurbulenceSlider);
  const int32_t right = kSliderColumn + kSliderWidth;  // the hit rectangle's right edge is inside
  const struct {
    int32_t x;
    int32_t y;
    const Widget* expected;
  } hits[] = {
      {kSliderColumn, CaptionRow(kWindSlider), wind},
      {right, CaptionRow(kWindSlider) + 2, wind},
      {right + 1, CaptionRow(kWindSlider), rotate},
      {kSliderColumn - 1, CaptionRow(kWindSlider), rotate},
      {kSliderColumn, CaptionRow(kTurbulenceSlider) - 1, rotate},
      {kSliderColumn, CaptionRow(kTurbulenceSlider), turbulence},
      {right, CaptionRow(kWindSlider) - 1, gravity},
      {12, 12, ball},
      {13, 13, rotate},
      {99, 59, rotate},
  };
  for (const auto& h : hits) {
    EXPECT_EQ(panel.Widgets().WidgetAt(h.x, h.y), h.expected) << "(" << h.x << ", " << h.y << ")";
  }
}

TEST_F(ControlPanelTest, TheBallAreaIsCentredOnTheBallsCell) {
  const struct {
    double ballX;
    double ballY;
    int32_t x;
    int32_t y;
  } cases[] = {
      // The ball's start: centre cell (50, 43).
      {0.0, -13.0, 44, 37},
      {3.0, -10.0, 47, 34},
      // Truncation toward zero of the sums, and saturation far off the grid.
      {-44.5, 24.5, 0, 0},
      {-45.5, 25.5, -1, -1},
      {1e12, -1e12, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
  };
  for (const auto& c : cases) {
    panel.KeepBallAreaOver(c.ballX, c.ballY, kLayout.scene);
    EXPECT_EQ(panel.BallArea().X(), c.x) << c.ballX << ", " << c.ballY;
    EXPECT_EQ(panel.BallArea().Y(), c.y) << c.ballX << ", " << c.ballY;
  }
}

TEST_F(ControlPanelTest, EachAreaHandsOverItsOwnDragsOnce) {
  panel.KeepBallAreaOver(0.0, -13.0, kLayout.scene);
  Press(kLayout.ballStartColumn, kLayout.ballStartRow);
  Press(kLayout.ballStartColumn + 3, kLayout.ballStartRow - 1);
  Release(90, 5);
  Press(90, 5);
  Press(88, 6);
  Release(88, 6);

  const DragMoves ball = panel.TakeBallMoves();
  ASSERT_EQ(ball.Count(), 2);
  EXPECT_EQ(ball[1].dx, 3);
  EXPECT_EQ(ball[1].dy, -1);
  const DragMoves rotate = panel.TakeRotateMoves();
  ASSERT_EQ(rotate.Count(), 2);
  EXPECT_EQ(rotate[1].dx, -2);
  EXPECT_EQ(rotate[1].dy, 1);
  EXPECT_EQ(panel.TakeBallMoves().Count(), 0);
  EXPECT_EQ(panel.TakeRotateMoves().Count(), 0);
}

// On another grid the areas take its size, every slider its place with its value, and the ball's
// area is centred where the view puts the ball.
TEST_F(ControlPanelTest, PlacedOnAnotherGridEverySliderKeepsItsValue) {
  Press(kSliderColumn, CaptionRow(kGravitySlider));
  Press(20, CaptionRow(kGravitySlider));
  Release(20, CaptionRow(kGravitySlider));
  const SliderSettings before = panel.Settings();
  const ScreenLayout small = ScreenLayoutFor(80, 24);
  panel.Place(small);
  EXPECT_EQ(panel.RotateArea().Width(), 80);
  EXPECT_EQ(panel.RotateArea().Height(), 24);
  EXPECT_EQ(panel.BallArea().Width(), small.ballAreaSize);
  for (int32_t i = 0; i < kSliderCount; ++i) {
    const SliderWidget& slider = panel.Slider(static_cast<SliderIndex>(i));
    EXPECT_EQ(slider.X(), small.sliders[i].column);
    EXPECT_EQ(slider.Y(), small.sliders[i].captionRow);
  }
  const SliderSettings after = panel.Settings();
  EXPECT_EQ(after.gravity, before.gravity);
  EXPECT_EQ(after.wind, before.wind);
  EXPECT_EQ(after.turbulence, before.turbulence);
  panel.KeepBallAreaOver(0.0, -13.0, small.scene);
  const int32_t half = small.ballAreaSize / 2;
  EXPECT_EQ(panel.BallArea().X(), small.ballStartColumn - half);
  EXPECT_EQ(panel.BallArea().Y(), small.ballStartRow - half);
}

// The pointer's cells before a change of grid are not the grid's any more: a drag under way goes
// on from the next event, without a jump.
TEST_F(ControlPanelTest, ADragGoesOnAfterAChangeOfGridWithoutAJump) {
  Press(90, 5);
  Press(92, 6);
  panel.Place(ScreenLayoutFor(80, 24));
  Press(10, 20);
  Press(11, 18);
  Release(11, 18);
  const DragMoves rotate = panel.TakeRotateMoves();
  ASSERT_EQ(rotate.Count(), 3);
  EXPECT_EQ(rotate[1].dx, 2);
  EXPECT_EQ(rotate[2].dx, 1);
  EXPECT_EQ(rotate[2].dy, -2);

  const SliderPlace& wind = kLayout.sliders[kWindSlider];
  panel.Place(kLayout);
  Press(wind.HandleFirst(), wind.TrackRow());
  Press(wind.HandleFirst() + 4, wind.TrackRow());
  panel.Place(ScreenLayoutFor(120, 30));
  // The first event after the change moves nothing, the next one the handle to its column.
  Press(wind.HandleLast(), wind.TrackRow());
  EXPECT_EQ(panel.Slider(kWindSlider).HandleX(), wind.HandleFirst());
  Press(wind.HandleLast() - 1, wind.TrackRow());
  EXPECT_EQ(panel.Slider(kWindSlider).HandleX(), wind.HandleLast());
  Release(wind.HandleLast() - 1, wind.TrackRow());
}

// From no focus the next one is the top slider, then each one below it, and after the bottom one
// none; the previous one goes the other way. At every grid the order is top to bottom as drawn,
// and only the focused slider is marked.
TEST_F(ControlPanelTest, TheFocusGoesDownTheSlidersAndBackToNone) {
  for (const ConsoleSize size : {ConsoleSize{80, 24}, ConsoleSize{100, 60}, ConsoleSize{300, 90}}) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    panel.Place(ScreenLayoutFor(size.width, size.height));
    const auto expectFocus = [&](int32_t slider) {
      EXPECT_EQ(panel.FocusedSlider(), slider);
      for (int32_t i = 0; i < kSliderCount; ++i) {
        EXPECT_EQ(panel.Slider(static_cast<SliderIndex>(i)).Focused(), i == slider) << i;
      }
    };
    // Five steps visit every slider, each further down (or up) than the last; the sixth leaves the
    // focus.
    const auto walk = [&](void (ControlPanel::*step)(), int32_t down) {
      int32_t lastRow = down > 0 ? -1 : size.height;
      for (int32_t n = 0; n < kSliderCount; ++n) {
        (panel.*step)();
        ASSERT_NE(panel.FocusedSlider(), ControlPanel::kNoFocus);
        const int32_t row = panel.Slider(static_cast<SliderIndex>(panel.FocusedSlider())).Y();
        EXPECT_GT((row - lastRow) * down, 0) << "step " << n;
        lastRow = row;
        expectFocus(panel.FocusedSlider());
      }
      (panel.*step)();
      expectFocus(ControlPanel::kNoFocus);
    };
    expectFocus(ControlPanel::kNoFocus);
    walk(&ControlPanel::FocusNext, 1);
    walk(&ControlPanel::FocusPrevious, -1);
    panel.FocusNext();
    panel.FocusNext();
    panel.LeaveFocus();
    expectFocus(ControlPanel::kNoFocus);
  }
}

// Only the focused slider's handle moves, a cell at a time; its ends are its range's.
TEST_F(ControlPanelTest, TheKeysMoveOnlyTheFocusedHandle) {
  const SliderSettings start = panel.Settings();
  panel.MoveFocusedHandle(1);
  panel.MoveFocusedHandleToEnd(1);
  EXPECT_EQ(panel.Settings().wind, start.wind);
  EXPECT_EQ(panel.Settings().gravity, start.gravity);
  for (int32_t i = kSliderCount - 1; i >= 0; --i) {
    panel.FocusNext();
    ASSERT_EQ(panel.FocusedSlider(), i);
    const SliderWidget& slider = panel.Slider(static_cast<SliderIndex>(i));
    const int32_t handle = slider.HandleX();
    panel.MoveFocusedHandle(1);
    EXPECT_EQ(slider.HandleX(), handle + 1) << slider.Label();
    panel.MoveFocusedHandle(-2);
    EXPECT_EQ(slider.HandleX(), handle - 1) << slider.Label();
    panel.MoveFocusedHandleToEnd(-1);
    EXPECT_EQ(slider.Value(), kSliderDefinitions[i].minValue) << slider.Label();
    EXPECT_EQ(slider.HandleX(), kLayout.sliders[i].HandleFirst()) << slider.Label();
    panel.MoveFocusedHandleToEnd(1);
    EXPECT_EQ(slider.Value(), kSliderDefinitions[i].maxValue) << slider.Label();
    EXPECT_EQ(slider.HandleX(), kLayout.sliders[i].HandleLast()) << slider.Label();
  }
}

TEST_F(ControlPanelTest, ResetPutsEverySliderBackUnfocusedAndDropsTheDrags) {
  ControlPanel untouched{kLayout};
  for (int32_t i = 0; i < kSliderCount; ++i) {
    panel.FocusNext();
    panel.MoveFocusedHandleToEnd(i % 2 == 0 ? 1 : -1);
  }
  Press(90, 5);
  Press(92, 6);
  panel.Reset();
  EXPECT_EQ(panel.FocusedSlider(), ControlPanel::kNoFocus);
  for (int32_t i = 0; i < kSliderCount; ++i) {
    const SliderIndex index = static_cast<SliderIndex>(i);
    EXPECT_EQ(panel.Slider(index).HandleX(), untouched.Slider(index).HandleX()) << i;
    EXPECT_FALSE(panel.Slider(index).Focused()) << i;
  }
  EXPECT_EQ(panel.TakeRotateMoves().Count(), 0);
  // The drag under way goes on from the reset.
  Press(95, 6);
  EXPECT_EQ(panel.TakeRotateMoves().Count(), 1);
}

}  // namespace termflag
