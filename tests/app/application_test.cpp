/*
 * Runs the application against a console held in memory and compares the presented grids, the
 * scene and the physics world with values worked out by hand. A pass presents its frame before it
 * takes the queued input, so an event queued before one pass shows in the frame of the next; that
 * is why many tests run two passes after their input. The first pass also creates the flag's
 * world, so tests run it before they look at the flag. Two tests call Run() instead, with a
 * FramePause of their own that records the waits and injects events between frames.
 */
#include "app/application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/frame_period.h"
#include "app/screen_layout.h"
#include "console/console_event.h"
#include "console/frame_pause.h"
#include "console/memory_console_device.h"
#include "math3d/vector4.h"
#include "physics/physics_world.h"
#include "tests/support/app_fixture.h"

namespace termflag {

namespace {

// Where the 100 x 60 grid has its controls.
const ScreenLayout kLayout = ScreenLayoutFor(100, 60);
// Captions and tracks start here. On a track this is the cell of the "[", and a press on it sets
// the slider to its minimum.
constexpr int32_t kSliderColumn = 2;
// Taken from the Wind slider but used for the others too, so the tests rely on all tracks ending
// at the same column.
const int32_t kSliderHandleLast = kLayout.sliders[kWindSlider].HandleLast();
const int32_t kBallStartColumn = kLayout.ballStartColumn;
const int32_t kBallStartRow = kLayout.ballStartRow;

int32_t TrackRow(SliderIndex slider) {
  return kLayout.sliders[slider].TrackRow();
}

int32_t CaptionRow(SliderIndex slider) {
  return kLayout.sliders[slider].captionRow;
}

// A memory console that hands over, at its n-th TakeInput, the n-th batch of events.
class BatchedInputDevice : public MemoryConsoleDevice {
 public:
  explicit BatchedInputDevice(std::vector<std::vector<ConsoleEvent>> batches)
      : batches(std::move(batches)) {}
  // The base call has to come first: the code after it expects takeInputCalls to include this
  // call, so that call 1 picks batches[0]. Once the batches are used up, nothing more is added.
  void TakeInput(std::vector<ConsoleEvent>& events) override {
    MemoryConsoleDevice::TakeInput(events);
    if (static_cast<size_t>(takeInputCalls) <= batches.size()) {
      const std::vector<ConsoleEvent>& batch = batches[static_cast<size_t>(takeInputCalls) - 1];
      events.insert(events.end(), batch.begin(), batch.end());
    }
  }

  std::vector<std::vector<ConsoleEvent>> batches;
};

}  // namespace

TEST(ApplicationTest, ConstructionAsksForA100By60ScreenAndPresentsNothing) {
  MemoryConsoleDevice device;
  Application app(device);
  EXPECT_EQ(app.Screen().Width(), 100);
  EXPECT_EQ(app.Screen().Height(), 60);
  EXPECT_EQ(device.openWidth, 100);
  EXPECT_EQ(device.openHeight, 60);
  EXPECT_EQ(device.openCalls, 1);
  EXPECT_EQ(device.presentCalls, 0);
  // There is no world before the first pass, so dereferencing Flag() at this point would be an
  // error.
  EXPECT_EQ(app.GetScene().Flag(), nullptr);
  EXPECT_EQ(app.FrameNumber(), 0);
}

TEST(ApplicationTest, TheFirstFrameShowsTextsSlidersAndScene) {
  AppFixture f;
  f.Pass();
  ASSERT_EQ(f.device.frames.size(), 1u);

  struct Text {
    int column;
    int row;
    uint16_t attribute;
    std::string text;
  };
  // A track is 22 cells, two brackets around 20 places. Wind at 26 of 100 has its handle at place
  // 5, counted from 0, and Turbulence at 7 of 20 at place 7.
  const Text texts[] = {
      {0, 0, 14, "3D Graphics and physics engine rendered to text console."},
      {0, 1, 14, "Source code: the termflag repository (see README.md)."},
      {1, 4, 7, "Instructions: Use the mouse to move sliders and adjust settings. "},
      {1, 5, 7, "              Click and drag the ball to move it. "},
      {1, 6, 7, "              Click and drag away from the ball to rotate it. "},
      {86, 57, 8, "Frame: 0"},
      {kSliderColumn, CaptionRow(kWindSlider), 15, "Wind: 26"},
      {kSliderColumn, TrackRow(kWindSlider), 7, "[=====H==============]"},
      {kSliderColumn, CaptionRow(kGravitySlider), 15, "Gravity: 736"},
      {kSliderColumn, TrackRow(kGravitySlider), 7, "[=======H============]"},
      {kSliderColumn, CaptionRow(kSpringSlider), 15, "Spring Constant: 148"},
      {kSliderColumn, TrackRow(kSpringSlider), 7, "[==============H=====]"},
      {kSliderColumn, CaptionRow(kDragSlider), 15, "Drag: 10"},
      {kSliderColumn, TrackRow(kDragSlider), 7, "[==H=================]"},
      {kSliderColumn, CaptionRow(kTurbulenceSlider), 15, "Turbulence: 7"},
      {kSliderColumn, TrackRow(kTurbulenceSlider), 7, "[=======H============]"},
  };
  for (const Text& t : texts) {
    EXPECT_EQ(f.Text(t.column, t.row, static_cast<int>(t.text.size())), t.text);
    // Blanks count as part of a text: the one after "adjust settings." must have attribute 7, not
    // the 15 of a cleared cell.
    for (int i = 0; i < static_cast<int>(t.text.size()); ++i) {
      EXPECT_EQ(f.Attribute(t.column + i, t.row), t.attribute) << t.text << " at " << i;
    }
  }
  // The grid is cleared to bright white blanks around the texts.
  EXPECT_EQ(f.Char(57, 0), ' ');
  EXPECT_EQ(f.Attribute(57, 0), 15);

  // The pole stands at column 50 from row 33 up to row 13; the flag covers its top.
  for (int row = 28; row <= 33; ++row) {
    EXPECT_EQ(f.Char(50, row), 'o') << "row " << row;
    EXPECT_EQ(f.Attribute(50, row), 8) << "row " << row;
  }
  // The ball's first segment runs from (53, 33) to (51, 33).
  for (int column = 51; column <= 53; ++column) {
    EXPECT_EQ(f.Char(column, 33), '.') << "column " << column;
    EXPECT_EQ(f.Attribute(column, 33), 4) << "column " << column;
  }
  // The flag hangs to the right of the pole, from row 13 (y 17) to row 27 (y 3).
  int flagCells = 0;
  for (int row = 0; row < 60; ++row) {
    for (int column = 0; column < 100; ++column) {
      if (f.Char(column, row) == '*') {
        ++flagCells;
        EXPECT_EQ(f.Attribute(column, row), 13);
        EXPECT_GE(column, 49);
        EXPECT_LE(column, 74);
        EXPECT_GE(row, 12);
        EXPECT_LE(row, 28);
      }
    }
  }
  // Without a minimum count, the checks in the loop would also pass on a grid with no flag at all.
  EXPECT_GT(flagCells, 60);
  EXPECT_EQ(f.Char(60, 13), '*');
}

TEST(ApplicationTest, TheCounterShowsThePassesCompleted) {
  AppFixture f;
  for (int i = 0; i < 3; ++i) {
    f.Pass();
  }
  // A pass draws the counter before it counts itself, so the third pass shows 2 while
  // FrameNumber() is already 3.
  EXPECT_EQ(f.Text(86, 57, 8), "Frame: 2");
  EXPECT_EQ(f.app.FrameNumber(), 3);
}

TEST(ApplicationTest, TheStartingSlidersDriveTheWorld) {
  AppFixture f;
  f.Pass();
  const PhysicsWorld& world = *f.app.GetScene().Flag();
  EXPECT_EQ(world.ParticleCount(), 24);
  EXPECT_EQ(world.SpringCount(), 38);
  // The world's values derive from the sliders: wind is -26 along x, turbulence is wind times its
  // slider, 26 * 7 = 182, gravity is -736 along y, and drag is 10 / 100 = 0.1.
  EXPECT_EQ(world.wind.x, -26.0);
  EXPECT_EQ(world.wind.y, 0.0);
  EXPECT_EQ(world.Turbulence(), 182.0);
  EXPECT_EQ(world.gravity.y, -736.0);
  EXPECT_EQ(world.drag, 0.1);
  for (int i = 0; i < world.SpringCount(); ++i) {
    EXPECT_EQ(world.SpringAt(i).stiffness, 148.0);
  }
}

TEST(ApplicationTest, ASliderDragShowsFromTheNextPass) {
  AppFixture f;
  const int32_t track = TrackRow(kWindSlider);
  f.Pass();
  // Press on the Wind track's right end, and move past it.
  f.Mouse(kSliderHandleLast, track, true);
  // Column 40 is beyond the track, so the value has to stop at its maximum of 100.
  f.Mouse(40, track, true);
  f.Pass();
  // This pass drew its frame before it took the press, so the old value still shows and still
  // drives the wind.
  EXPECT_EQ(f.Text(kSliderColumn, CaptionRow(kWindSlider), 8), "Wind: 26");
  EXPECT_EQ(f.app.GetScene().Flag()->wind.x, -26.0);

  // The release is taken only after the next pass has presented, so the value of 100 seen there
  // comes from the press and the move alone.
  f.Mouse(40, track, false);
  f.Pass();
  EXPECT_EQ(f.Text(kSliderColumn, CaptionRow(kWindSlider), 9), "Wind: 100");
  EXPECT_EQ(f.Text(kSliderColumn, track, 22), "[===================H]");
  EXPECT_EQ(f.app.GetScene().Flag()->wind.x, -100.0);
  // Turbulence follows the wind as well as its own slider: 100 * 7 = 700.
  EXPECT_EQ(f.app.GetScene().Flag()->Turbulence(), 700.0);
}

TEST(ApplicationTest, EachSliderReachesTheWorld) {
  // Each case clicks one end of one track. The springs' minimum is 5, not 0, and a wind of 0 also
  // brings turbulence to 0, as it is a factor of it.
  const struct {
    SliderIndex slider;
    int column;
    void (*check)(const PhysicsWorld&);
  } cases[] = {
      {kWindSlider, kSliderColumn,
       [](const PhysicsWorld& w) {
         EXPECT_EQ(w.wind.x, 0.0);
         EXPECT_EQ(w.Turbulence(), 0.0);
       }},
      {kGravitySlider, kSliderHandleLast,
       [](const PhysicsWorld& w) { EXPECT_EQ(w.gravity.y, -2000.0); }},
      {kSpringSlider, kSliderColumn,
       [](const PhysicsWorld& w) {
         for (int i = 0; i < w.SpringCount(); ++i) {
           EXPECT_EQ(w.SpringAt(i).stiffness, 5.0);
         }
       }},
      {kDragSlider, kSliderColumn, [](const PhysicsWorld& w) { EXPECT_EQ(w.drag, 0.0); }},
      {kDragSlider, kSliderHandleLast, [](const PhysicsWorld& w) { EXPECT_EQ(w.drag, 1.0); }},
      {kTurbulenceSlider, kSliderHandleLast,
       [](const PhysicsWorld& w) { EXPECT_EQ(w.Turbulence(), 26.0 * 20.0); }},
  };
  for (const auto& c : cases) {
    // A new application for each case keeps the other sliders at their starting values; the
    // Turbulence case needs the wind at 26 to give 26 * 20.
    AppFixture f;
    f.Pass();
    f.Mouse(c.column, TrackRow(c.slider), true);
    f.Mouse(c.column, TrackRow(c.slider), false);
    // The first of these passes takes the click after presenting, and the second applies it to the
    // world.
    f.Pass();
    f.Pass();
    c.check(*f.app.GetScene().Flag());
  }
}

TEST(ApplicationTest, DraggingTheBallMovesBallPoleAndFlag) {
  AppFixture f;
  f.Pass();
  // Press on the ball's centre cell, move 3 right and 3 up, release.
  f.Mouse(kBallStartColumn, kBallStartRow, true);
  f.Mouse(kBallStartColumn + 3, kBallStartRow - 3, true);
  f.Mouse(kBallStartColumn + 3, kBallStartRow - 3, false);
  f.Pass();
  f.Pass();
  // One cell is one unit on this grid. Three columns right take x from 0 to 3, and three rows up
  // take y from -13 to -10.
  EXPECT_EQ(f.app.GetScene().BallX(), 3.0);
  EXPECT_EQ(f.app.GetScene().BallY(), -10.0);
  // X() and Y() are the area's upper left corner, 6 cells left of and above the ball's middle at
  // column 53, row 40.
  EXPECT_EQ(f.app.Panel().BallArea().X(), 47);
  EXPECT_EQ(f.app.Panel().BallArea().Y(), 34);
  // The pole now runs from row 30 up to row 10 at column 53.
  EXPECT_EQ(f.Char(53, 30), 'o');
  // The pinned edge followed the pole: its top particle is near the pole's top, where the pass's
  // last sub-step left it.
  const Vector4& top = f.app.GetScene().Flag()->ParticleAt(0).position;
  // The pole's top was at (0, 17), so the drag takes it to (3, 20). The tolerance is for the
  // movement of the cloth within the pass.
  EXPECT_NEAR(top.x, 3.0, 0.5);
  EXPECT_NEAR(top.y, 20.0, 0.5);
}

// Every move is applied once: a pass after the drag's leaves the view where it was.
TEST(ApplicationTest, DraggingElsewhereRotatesTheView) {
  AppFixture f;
  f.Pass();
  f.Mouse(80, 10, true);
  // Two columns right and one row down, at 0.1 per cell: columns turn the view about z, giving
  // -0.2, and rows about x, giving -0.1.
  f.Mouse(82, 11, true);
  f.Mouse(82, 11, false);
  f.Pass();
  // The first round applies the drag, and the second shows that it is not applied again. The ball
  // stays at 0 because the press was outside it.
  for (int pass = 0; pass < 2; ++pass) {
    f.Pass();
    EXPECT_DOUBLE_EQ(f.app.GetScene().AngleZ(), -0.2);
    EXPECT_DOUBLE_EQ(f.app.GetScene().AngleX(), -0.1);
    EXPECT_EQ(f.app.GetScene().BallX(), 0.0);
  }
}

TEST(ApplicationTest, AFloodOfMovesInOnePassLosesNoMovement) {
  AppFixture f;
  f.Pass();
  f.Mouse(kBallStartColumn, kBallStartRow, true);
  // The steps alternate between one column and one row: i = 1 gives (1, 0), i = 2 gives (1, 1), i
  // = 3 gives (2, 1), and i = 120 ends at (60, 60). A lost event would leave the sum short.
  for (int i = 1; i <= 120; ++i) {
    f.Mouse(kBallStartColumn + (i + 1) / 2, kBallStartRow + i / 2, true);
  }
  // This is the cell of the last move, so the release adds no movement. It lies outside the 100 x
  // 60 grid, which shows that positions are not cut off at the edge.
  f.Mouse(110, 103, false);
  f.Pass();
  f.Pass();
  EXPECT_EQ(f.app.GetScene().BallX(), 60.0);
  EXPECT_EQ(f.app.GetScene().BallY(), -13.0 - 60.0);
}

TEST(ApplicationTest, KeysWithNothingToActOnAndOtherButtonsChangeNothing) {
  // Both applications run the same number of passes, so their counters and cloths agree, and a
  // difference between the grids can only come from the extra events.
  AppFixture quiet;
  AppFixture noisy;
  for (int pass = 0; pass < 4; ++pass) {
    noisy.Key();
    noisy.Key('x');
    noisy.Mouse(kBallStartColumn, kBallStartRow, false, kRightButton);
    noisy.Mouse(60, 20, false, kMiddleButton);
    noisy.Mouse(kSliderColumn, TrackRow(kWindSlider), false, kRightButton);
    noisy.Key('\x1b');
    quiet.Pass();
    noisy.Pass();
  }
  // These frames reflect the input of the first three rounds. The fourth round's was taken after
  // the last frame, so only the state checks below cover it.
  EXPECT_TRUE(SameGrid(quiet.device.frames.back(), noisy.device.frames.back()));
  EXPECT_EQ(noisy.app.GetScene().AngleX(), 0.0);
  EXPECT_EQ(noisy.app.GetScene().BallX(), 0.0);
  EXPECT_EQ(noisy.app.Panel().Slider(kWindSlider).Value(), 26);
  EXPECT_FALSE(noisy.app.QuitRequested());
}

TEST(ApplicationTest, OnlyTheQKeyAsksToQuit) {
  // The mouse event has the code of 'q' as both coordinates: code that looked for a key without
  // checking the event's type would quit on it.
  const struct {
    ConsoleEvent event;
    bool quits;
  } cases[] = {
      {KeyEvent('q'), true},
      {KeyEvent('Q'), true},
      {KeyEvent('x'), false},
      {KeyEvent(0), false},
      {KeyEvent('\x11'), false},  // Ctrl+Q
      {MouseEvent('q', 'q', 0), false},
  };
  for (const auto& c : cases) {
    AppFixture f;
    f.Pass();
    // The event goes straight into the device and is taken without a pass, so the result depends
    // on TakeInput() alone.
    f.device.input.push_back(c.event);
    f.app.TakeInput();
    EXPECT_EQ(f.app.QuitRequested(), c.quits) << static_cast<int>(c.event.key.character);
  }
}

// The interactive loop reads the input after each pass's pause, and returns once it held q.
TEST(ApplicationTest, RunEndsAfterThePassWhoseInputHeldQ) {
  // The third batch ends the loop, so the fourth must stay unread. Its events would otherwise
  // raise takeInputCalls to 4.
  BatchedInputDevice device({{KeyEvent('x'), MouseEvent(80, 10, kLeftButton)},
                             {KeyEvent(0), MouseEvent(82, 10, kLeftButton)},
                             {KeyEvent('Q')},
                             {MouseEvent(90, 10, kLeftButton)}});
  // Between each presentation and the input that follows it, one pause of the frame period.
  class LoggedPause : public FramePause {
   public:
    explicit LoggedPause(const MemoryConsoleDevice& device) : device(device) {}
    // Run() is expected to use WaitUntil() only, so a call of Wait() fails the test.
    void Wait(int32_t) override { ADD_FAILURE() << "the loop waits until the period's end"; }
    bool WaitUntil(Clock::time_point end) override {
      // The device's counters are copied at the moment of the wait, which lets the test check the
      // order of presenting, waiting and taking input afterwards.
      waits.push_back({end, Clock::now(), device.presentCalls, device.takeInputCalls});
      return true;
    }
    struct Waited {
      Clock::time_point end;
      Clock::time_point called;
      int64_t presented;
      int64_t inputTaken;
    };
    const MemoryConsoleDevice& device;
    std::vector<Waited> waits;
  } pause(device);
  Application app(device);
  app.Run(pause);
  EXPECT_TRUE(app.QuitRequested());
  EXPECT_EQ(device.presentCalls, 3);
  EXPECT_EQ(device.takeInputCalls, 3);
  ASSERT_EQ(pause.waits.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // An end may be less than a period away, as the pass itself takes time, but not more. The ends
    // must also move forward from pass to pass.
    EXPECT_LE(pause.waits[i].end - pause.waits[i].called,
              std::chrono::milliseconds(kFramePeriodMilliseconds));
    if (i > 0) {
      EXPECT_GT(pause.waits[i].end, pause.waits[i - 1].end);
    }
    // At the first wait one frame is presented and no input taken, at the second two and one: the
    // wait lies between the two steps.
    EXPECT_EQ(pause.waits[i].presented, static_cast<int64_t>(i) + 1);
    EXPECT_EQ(pause.waits[i].inputTaken, static_cast<int64_t>(i));
  }
  // The drag of the first two passes' input turned the view in the third pass.
  EXPECT_DOUBLE_EQ(app.GetScene().AngleZ(), -0.2);
}

// A pause cut short by a change of the console shows the same frame again at once, at the new
// size, and then waits on for the same end: no pass comes sooner and none is added.
TEST(ApplicationTest, APauseCutShortByAResizeShowsTheSameFrameAtTheNewSize) {
  MemoryConsoleDevice device;
  class ResizingPause : public FramePause {
   public:
    explicit ResizingPause(MemoryConsoleDevice& device) : device(device) {}
    void Wait(int32_t) override { ADD_FAILURE() << "the loop waits until the period's end"; }
    bool WaitUntil(Clock::time_point end) override {
      ends.push_back(end);
      // The first wait runs its full time and a second pass follows. The second wait is cut short
      // with a resize queued, which makes the loop present again and wait a third time, where q is
      // queued to end it.
      if (ends.size() == 2) {
        device.input.push_back(ResizeEvent(80, 24));
        return false;
      }
      if (ends.size() == 3) {
        device.input.push_back(KeyEvent('q'));
      }
      return true;
    }
    MemoryConsoleDevice& device;
    std::vector<Clock::time_point> ends;
  } pause(device);
  Application app(device);
  app.Run(pause);
  // Two passes, and the second one's frame shown again between them.
  EXPECT_EQ(app.FrameNumber(), 2);
  ASSERT_EQ(device.frames.size(), 3u);
  ASSERT_EQ(pause.ends.size(), 3u);
  EXPECT_EQ(pause.ends[2], pause.ends[1]);
  // Frame 1 was presented before the resize and keeps the old size; frame 2 is the same pass at 80
  // x 24.
  EXPECT_EQ(device.frames[1].size(), 100u * 60u);
  ASSERT_EQ(device.frames[2].size(), 80u * 24u);
  const ScreenLayout small = ScreenLayoutFor(80, 24);
  std::string counter;
  for (int i = 0; i < 8; ++i) {
    // A frame is stored row by row, so a cell's index is its row times the width of 80 plus its
    // column. The counter still reads 1 because showing a frame again does not count as a pass.
    counter += device.frames[2][small.counterRow * 80 + small.counterColumn + i].asciiChar;
  }
  EXPECT_EQ(counter, "Frame: 1");
}

// The console's size is the grid's from the smallest layout's up to the largest, and the scene
// goes on as it was through every change of it.
TEST(ApplicationTest, TheGridFollowsTheConsoleAndTheSceneGoesOn) {
  // The control application stays at 100 x 60 and gets a pass for each pass of the other, so that
  // the two can be compared at the end.
  AppFixture still;
  AppFixture resized(ConsoleSize{190, 50});
  EXPECT_EQ(resized.app.Screen().Width(), 190);
  EXPECT_EQ(resized.app.Screen().Height(), 50);
  // Width and height are limited separately: 79 x 200 becomes 80 x 200, and 5000 x 3000 becomes
  // 1000 x 400. The last entry returns to 100 x 60, without which the final grids could not match.
  const struct {
    int32_t width;
    int32_t height;
    int32_t gridWidth;
    int32_t gridHeight;
  } sizes[] = {{80, 24, 80, 24},   {60, 20, 80, 24},        {79, 200, 80, 200},
               {300, 90, 300, 90}, {5000, 3000, 1000, 400}, {100, 60, 100, 60}};
  for (const auto& size : sizes) {
    for (int pass = 0; pass < 3; ++pass) {
      still.Pass();
      resized.Pass();
    }
    // Taken after the pass presented: the next one shows the new size.
    resized.Resize(size.width, size.height);
    resized.Pass();
    still.Pass();
    // The resize has been taken by now, so the screen and layout have the new size although the
    // frame just presented has the old one. The next pass presents at the new size.
    EXPECT_EQ(resized.app.Screen().Width(), size.gridWidth);
    EXPECT_EQ(resized.app.Screen().Height(), size.gridHeight);
    EXPECT_EQ(resized.app.Layout().width, size.gridWidth);
    resized.Pass();
    still.Pass();
    EXPECT_EQ(resized.device.frames.back().size(),
              static_cast<size_t>(size.gridWidth) * static_cast<size_t>(size.gridHeight));
  }
  resized.Pass();
  still.Pass();
  EXPECT_TRUE(SameGrid(still.device.frames.back(), resized.device.frames.back()));
  const PhysicsWorld& a = *still.app.GetScene().Flag();
  const PhysicsWorld& b = *resized.app.GetScene().Flag();
  for (int i = 0; i < a.ParticleCount(); ++i) {
    // The positions are compared exactly, so the size of the grid must not enter the physics at
    // all.
    EXPECT_EQ(a.ParticleAt(i).position.x, b.ParticleAt(i).position.x) << i;
    EXPECT_EQ(a.ParticleAt(i).position.y, b.ParticleAt(i).position.y) << i;
    EXPECT_EQ(a.ParticleAt(i).position.z, b.ParticleAt(i).position.z) << i;
  }
}

// On a smaller grid a cell of pointer movement is more of the scene: the ball keeps under the
// pointer.
TEST(ApplicationTest, OnAnotherGridTheBallFollowsThePointer) {
  AppFixture f(ConsoleSize{300, 90});
  const ScreenLayout& layout = f.app.Layout();
  // The expected positions below depend on this scale: 6 columns / 1.5 = 4 units right, and 3 rows
  // / 1.5 = 2 units up, from -13 to -11.
  ASSERT_EQ(layout.scene.scale, 1.5);
  f.Pass();
  f.Mouse(layout.ballStartColumn, layout.ballStartRow, true);
  f.Mouse(layout.ballStartColumn + 6, layout.ballStartRow - 3, true);
  f.Mouse(layout.ballStartColumn + 6, layout.ballStartRow - 3, false);
  f.Pass();
  f.Pass();
  EXPECT_EQ(f.app.GetScene().BallX(), 4.0);
  EXPECT_EQ(f.app.GetScene().BallY(), -11.0);
  // The area's corner is half its size from its middle, so these checks place the middle on the
  // pointer's cell.
  const int32_t half = layout.ballAreaSize / 2;
  EXPECT_EQ(f.app.Panel().BallArea().X(), layout.ballStartColumn + 6 - half);
  EXPECT_EQ(f.app.Panel().BallArea().Y(), layout.ballStartRow - 3 - half);
}

TEST(ApplicationTest, TheSameInputGivesTheSameFramesBitForBit) {
  AppFixture a;
  AppFixture b;
  for (int pass = 0; pass < 40; ++pass) {
    if (pass == 5) {
      a.Mouse(kBallStartColumn, kBallStartRow, true);
      b.Mouse(kBallStartColumn, kBallStartRow, true);
    }
    if (pass == 6) {
      a.Mouse(30, 30, false);
      b.Mouse(30, 30, false);
    }
    a.Pass();
    b.Pass();
    // Stops at the first pass that differs and names it, as later passes would differ as a
    // consequence.
    ASSERT_TRUE(SameGrid(a.device.frames.back(), b.device.frames.back())) << "pass " << pass;
  }
  const PhysicsWorld& worldA = *a.app.GetScene().Flag();
  const PhysicsWorld& worldB = *b.app.GetScene().Flag();
  for (int i = 0; i < worldA.ParticleCount(); ++i) {
    // Equal grids are not enough, because a particle can move within its cell without changing the
    // picture; the coordinates are therefore compared exactly.
    EXPECT_EQ(worldA.ParticleAt(i).position.x, worldB.ParticleAt(i).position.x);
    EXPECT_EQ(worldA.ParticleAt(i).position.y, worldB.ParticleAt(i).position.y);
  }
}

TEST(ApplicationTest, ABlownUpClothNeitherCrashesNorStopsTheProgram) {
  AppFixture f;
  f.Pass();
  // Stiffest springs and no drag, and a particle flung far beyond any cell.
  f.Mouse(kSliderHandleLast, TrackRow(kSpringSlider), true);
  f.Mouse(kSliderHandleLast, TrackRow(kSpringSlider), false);
  f.Mouse(kSliderColumn, TrackRow(kDragSlider), true);
  f.Mouse(kSliderColumn, TrackRow(kDragSlider), false);
  // The world is changed directly, which is possible only after the first pass has created it.
  PhysicsWorld& world = *f.app.SceneForTesting().FlagForTesting();
  // The square of 1e300 is beyond the range of a double, so lengths computed from this position
  // overflow to infinity. The velocity of 1e308 is near the largest double, about 1.8e308, and
  // overflows when doubled.
  world.ParticleAt(23).position = Vector4(1e300, -1e300, 1e300, 1);
  world.ParticleAt(17).velocity = Vector4(1e308, 1e308, -1e308, 0);
  // Counting starts at 1 because one pass has already run. These 99 make it 100, and the last one
  // shows "Frame: 99".
  for (int pass = 1; pass < 100; ++pass) {
    f.Pass();
  }
  EXPECT_EQ(f.Text(86, 57, 9), "Frame: 99");
  EXPECT_EQ(f.Text(kSliderColumn, CaptionRow(kSpringSlider), 20), "Spring Constant: 200");
  // The sliders still answer.
  f.Mouse(kSliderColumn, TrackRow(kWindSlider), true);
  f.Mouse(kSliderColumn, TrackRow(kWindSlider), false);
  f.Pass();
  f.Pass();
  // The eighth character must be a blank: it shows that no digit of the earlier "26" is left
  // behind the 0.
  EXPECT_EQ(f.Text(kSliderColumn, CaptionRow(kWindSlider), 8), "Wind: 0 ");
}

}  // namespace termflag
