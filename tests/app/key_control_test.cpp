// What the keys do to the running program, seen in its frames: the focus and the handles, the
// view and the ball, the pause, the reset, the help overlay and the repaint.
#include "app/key_control.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/help_text.h"
#include "app/screen_layout.h"
#include "physics/physics_world.h"
#include "tests/support/app_fixture.h"

namespace termflag {

namespace {

constexpr uint16_t kCaptionAttribute = 15;
constexpr uint16_t kFocusedCaptionAttribute = 0xF0;

const ConsoleSize kSizes[] = {{80, 24}, {100, 60}, {300, 90}};

// The attribute of every cell of the slider's caption as last composed, or 0 where they differ.
uint16_t CaptionAttribute(const AppFixture& f, SliderIndex slider) {
  const SliderPlace& place = f.app.Layout().sliders[slider];
  const int32_t length = static_cast<int32_t>(std::strlen(f.app.Panel().Slider(slider).Caption()));
  const uint16_t first = f.Attribute(place.column, place.captionRow);
  for (int32_t i = 1; i < length; ++i) {
    if (f.Attribute(place.column + i, place.captionRow) != first) {
      return 0;
    }
  }
  return first;
}

std::string Caption(const AppFixture& f, SliderIndex slider) {
  return f.app.Panel().Slider(slider).Caption();
}

// The counter's text as last composed, and the paused mark's place.
std::string CounterText(const AppFixture& f) {
  const ScreenLayout& layout = f.app.Layout();
  return f.Text(layout.counterColumn, layout.counterRow, layout.width - layout.counterColumn);
}

std::string PausedMarkText(const AppFixture& f) {
  const OverlayText& mark = f.app.Layout().pausedMark;
  return f.Text(mark.column, mark.row, static_cast<int>(std::strlen(mark.text)));
}

std::vector<Vector4> Particles(const AppFixture& f) {
  std::vector<Vector4> positions;
  const PhysicsWorld& world = *f.app.GetScene().Flag();
  for (int32_t i = 0; i < world.ParticleCount(); ++i) {
    positions.push_back(world.ParticleAt(i).position);
  }
  return positions;
}

bool SameParticles(const std::vector<Vector4>& a, const std::vector<Vector4>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) {
      return false;
    }
  }
  return true;
}

// The frame with the counter's row from the counter's column on blanked: two frames of different
// passes that should otherwise be alike.
std::vector<ConsoleCell> WithoutCounter(const std::vector<ConsoleCell>& frame,
                                        const ScreenLayout& layout) {
  std::vector<ConsoleCell> cells = frame;
  for (int32_t x = layout.counterColumn; x < layout.width; ++x) {
    cells[static_cast<size_t>(layout.counterRow) * layout.width + x] = ConsoleCell{};
  }
  return cells;
}

// Queued input is taken after the next pass has presented: that pass takes it, and the one after
// shows what it did.
void TakeAndShow(AppFixture& f) {
  f.Pass();
  f.Pass();
}

int32_t FlagCells(const std::vector<ConsoleCell>& frame) {
  int32_t count = 0;
  for (const ConsoleCell& cell : frame) {
    count += cell.asciiChar == '*' ? 1 : 0;
  }
  return count;
}

}  // namespace

// Each Tab marks the next slider down, in reverse video, in every layout; the sixth marks none.
TEST(KeyControlTest, TabMarksEachSliderInTurnDownTheColumn) {
  for (const ConsoleSize& size : kSizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    AppFixture f(size);
    f.Pass();
    for (int32_t step = 0; step <= kSliderCount; ++step) {
      f.Press({"Tab"});
      TakeAndShow(f);
      const int32_t focused = step < kSliderCount ? kSliderCount - 1 - step : -1;
      for (int32_t i = 0; i < kSliderCount; ++i) {
        EXPECT_EQ(CaptionAttribute(f, static_cast<SliderIndex>(i)),
                  i == focused ? kFocusedCaptionAttribute : kCaptionAttribute)
            << "step " << step << ", slider " << i;
      }
    }
  }
}

// The focused slider's handle goes where the keys say, and the world takes its value; a drag on
// another slider works as ever, and Esc leaves the focus.
TEST(KeyControlTest, TheFocusedSlidersKeysSetItAndTheMouseStillWorks) {
  AppFixture f;
  f.Pass();
  f.Press({"Shift+Tab", "End"});
  TakeAndShow(f);
  EXPECT_EQ(Caption(f, kWindSlider), "Wind: 100");
  EXPECT_EQ(f.app.GetScene().Flag()->wind.x, -100.0);
  f.Press({"Home", "Right", "l", "l", "h"});
  TakeAndShow(f);
  EXPECT_EQ(Caption(f, kWindSlider), "Wind: 10");
  // Left and Right move the handle, not the view.
  EXPECT_EQ(f.app.GetScene().AngleZ(), 0.0);

  const SliderPlace& gravity = f.app.Layout().sliders[kGravitySlider];
  f.Mouse(gravity.column, gravity.TrackRow(), true);
  f.Mouse(gravity.column, gravity.TrackRow(), false);
  TakeAndShow(f);
  EXPECT_EQ(Caption(f, kGravitySlider), "Gravity: 0");
  EXPECT_EQ(Caption(f, kWindSlider), "Wind: 10");

  f.Press({"Esc", "Left"});
  TakeAndShow(f);
  EXPECT_EQ(f.app.Panel().FocusedSlider(), ControlPanel::kNoFocus);
  EXPECT_EQ(Caption(f, kWindSlider), "Wind: 10");
  EXPECT_DOUBLE_EQ(f.app.GetScene().AngleZ(), 0.3);
}

// An arrow turns the view as a drag of three cells that way does, and Shift with an arrow, or w,
// a, s or d, moves the ball as a drag of three cells on it does, at every scale: the frames are
// the same.
TEST(KeyControlTest, TheArrowsAndWasdActAsDragsOfThreeCells) {
  for (const ConsoleSize& size : kSizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    AppFixture keys(size);
    AppFixture mouse(size);
    const ScreenLayout& layout = mouse.app.Layout();
    keys.Pass();
    mouse.Pass();

    keys.Press({"Left", "Up"});
    const int32_t skyX = layout.width - 3;
    mouse.Mouse(skyX, 5, true);
    mouse.Mouse(skyX - 3, 5, true);
    mouse.Mouse(skyX - 3, 2, true);
    mouse.Mouse(skyX - 3, 2, false);
    keys.Pass();
    mouse.Pass();

    keys.Press({"Shift+Right", "w", "Shift+Down", "a", "d"});
    const int32_t x = layout.ballStartColumn;
    const int32_t y = layout.ballStartRow;
    mouse.Mouse(x, y, true);
    mouse.Mouse(x + 3, y, true);
    mouse.Mouse(x + 3, y - 3, true);
    mouse.Mouse(x + 3, y, true);
    mouse.Mouse(x, y, true);
    mouse.Mouse(x + 3, y, true);
    mouse.Mouse(x + 3, y, false);
    keys.Pass();
    mouse.Pass();
    keys.Pass();
    mouse.Pass();

    EXPECT_NE(keys.app.GetScene().AngleX(), 0.0);
    EXPECT_NE(keys.app.GetScene().BallX(), kBallStartX);
    EXPECT_EQ(keys.app.GetScene().AngleX(), mouse.app.GetScene().AngleX());
    EXPECT_EQ(keys.app.GetScene().AngleZ(), mouse.app.GetScene().AngleZ());
    EXPECT_EQ(keys.app.GetScene().BallX(), mouse.app.GetScene().BallX());
    EXPECT_EQ(keys.app.GetScene().BallY(), mouse.app.GetScene().BallY());
    EXPECT_TRUE(SameGrid(keys.device.frames.back(), mouse.device.frames.back()));
  }
}

// Paused, the counter and the cloth stop where they are and the mark says so, inside the grid at
// every size; the view and the sliders still answer. Resumed, both go on from there.
TEST(KeyControlTest, SpaceStopsTheCounterAndTheClothButNotTheControls) {
  for (const ConsoleSize& size : kSizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    AppFixture f(size);
    for (int pass = 0; pass < 3; ++pass) {
      f.Pass();
    }
    f.Press({"Space"});
    TakeAndShow(f);
    EXPECT_EQ(CounterText(f).substr(0, 9), "Frame: 3 ");
    EXPECT_EQ(PausedMarkText(f), "paused");
    const std::vector<Vector4> held = Particles(f);
    const double time = f.app.GetScene().SimulationTime();
    const std::vector<ConsoleCell> ballBefore = f.device.frames.back();

    f.Press({"Up", "Tab", "End"});
    for (int pass = 0; pass < 3; ++pass) {
      f.Pass();
    }
    EXPECT_EQ(CounterText(f).substr(0, 9), "Frame: 3 ");
    EXPECT_EQ(PausedMarkText(f), "paused");
    EXPECT_EQ(f.app.FrameNumber(), 4);
    EXPECT_TRUE(SameParticles(Particles(f), held));
    EXPECT_EQ(f.app.GetScene().SimulationTime(), time);
    EXPECT_EQ(Caption(f, kTurbulenceSlider), "Turbulence: 20");
    EXPECT_FALSE(SameGrid(f.device.frames.back(), ballBefore)) << "the view turned";

    f.Press({"Space"});
    TakeAndShow(f);
    EXPECT_EQ(CounterText(f).substr(0, 9), "Frame: 4 ");
    EXPECT_EQ(PausedMarkText(f), "      ");
    EXPECT_FALSE(SameParticles(Particles(f), held));
    EXPECT_GT(f.app.GetScene().SimulationTime(), time);
  }
}

// After r the next frame is the first one again, but for the counter, which goes on. Paused, the
// flag is made anew and held, and the first pass after the pause is the first pass again.
TEST(KeyControlTest, ResetShowsTheStartFrameAgain) {
  for (const ConsoleSize& size : kSizes) {
    for (const bool paused : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << size.width << " x " << size.height << (paused ? ", paused" : ""));
      AppFixture f(size);
      const ScreenLayout& layout = f.app.Layout();
      f.Pass();
      const std::vector<ConsoleCell> start = WithoutCounter(f.device.frames.back(), layout);
      const std::vector<Vector4> startFlag = Particles(f);
      f.Press({"Tab", "Tab", "Home", "Shift+Left", "Down", "d"});
      f.Mouse(layout.width - 2, 2, true);
      f.Mouse(layout.width - 5, 4, true);
      f.Pass();
      f.Pass();
      if (paused) {
        f.Press({"Space"});
      }
      // A drag under way, and keys before the reset in the same input, are undone with the rest.
      f.Mouse(layout.width - 8, 6, true);
      f.Press({"Up", "r"});
      f.Pass();
      f.Mouse(layout.width - 8, 6, false);
      if (paused) {
        f.Press({"Space"});
        f.Pass();
        EXPECT_GT(FlagCells(f.device.frames.back()), 0);
        EXPECT_EQ(PausedMarkText(f), "paused");
      }
      f.Pass();
      EXPECT_TRUE(SameGrid(WithoutCounter(f.device.frames.back(), layout), start));
      EXPECT_TRUE(SameParticles(Particles(f), startFlag));
      EXPECT_EQ(f.app.Panel().FocusedSlider(), ControlPanel::kNoFocus);
      EXPECT_EQ(f.app.FrameNumber(), 5);
    }
  }
}

// ? shows the help over everything, whole inside the grid, in short on the smallest grid; ?, F1
// and Esc hide it, and the frame is what it would have been without it.
TEST(KeyControlTest, TheHelpIsShownWholeInsideTheGridAndHiddenAgain) {
  const struct {
    ConsoleSize size;
    const HelpText* text;
  } cases[] = {{{80, 24}, &kShortHelp},
               {{100, 60}, &kFullHelp},
               {{300, 90}, &kFullHelp},
               {{1000, 400}, &kFullHelp}};
  for (const auto& c : cases) {
    for (const char* hide : {"?", "F1", "Esc"}) {
      SCOPED_TRACE(testing::Message() << c.size.width << " x " << c.size.height << ", " << hide);
      AppFixture f(c.size);
      AppFixture without(c.size);
      f.Pass();
      without.Pass();
      f.Press({"?"});
      TakeAndShow(f);
      TakeAndShow(without);
      const HelpPlace& help = f.app.Layout().help;
      ASSERT_EQ(help.text, c.text);
      ASSERT_GE(help.column, 0);
      ASSERT_GE(help.row, 0);
      ASSERT_LE(help.column + c.text->width, c.size.width);
      ASSERT_LE(help.row + c.text->height, c.size.height);
      const int32_t right = help.column + c.text->width - 1;
      const int32_t bottom = help.row + c.text->height - 1;
      EXPECT_EQ(f.Char(help.column, help.row), '+');
      EXPECT_EQ(f.Char(right, bottom), '+');
      EXPECT_EQ(f.Text(help.column + 2, help.row, static_cast<int>(std::strlen(c.text->title))),
                c.text->title);
      for (int32_t i = 0; i < c.text->lineCount; ++i) {
        const HelpLine& line = c.text->lines[i];
        const int32_t row = help.row + 1 + i;
        EXPECT_EQ(f.Char(help.column, row), '|');
        EXPECT_EQ(f.Char(right, row), '|');
        EXPECT_EQ(f.Text(help.column + 2, row, static_cast<int>(std::strlen(line.keys))),
                  line.keys);
        if (line.action != nullptr) {
          EXPECT_EQ(f.Text(help.column + 4 + c.text->keysWidth, row,
                           static_cast<int>(std::strlen(line.action))),
                    line.action);
        }
      }
      f.Press({hide});
      TakeAndShow(f);
      TakeAndShow(without);
      EXPECT_TRUE(SameGrid(f.device.frames.back(), without.device.frames.back()));
    }
  }
}

// Ctrl+L asks the next presentation, and only that one, for every cell.
TEST(KeyControlTest, CtrlLAsksOneRepaintOfTheWholeScreen) {
  AppFixture f;
  f.Pass();
  f.Press({"Ctrl+L"});
  f.Pass();
  EXPECT_EQ(f.device.repaintsAsked, 0);
  f.Pass();
  EXPECT_EQ(f.device.repaintsAsked, 1);
  f.Pass();
  f.Press({"Ctrl+L", "Ctrl+L"});
  TakeAndShow(f);
  f.Pass();
  EXPECT_EQ(f.device.repaintsAsked, 2);
  EXPECT_EQ(f.device.presentCalls, 7);
}

}  // namespace termflag
