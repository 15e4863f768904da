/*
 * Drives the frame loop one pass at a time, with mouse events given between passes, and checks the
 * cells presented, the physics world and the view's state. A mouse event takes two passes to show:
 * the first pass after it still draws and simulates with the old values, the next one uses the
 * new. That is why many tests run two passes after a drag. The last tests check that equal input
 * gives equal frames and that huge numbers in the cloth do not stop the loop.
 */
#include "app/frame_loop.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/interpolate.h"
#include "console/console_screen.h"
#include "math3d/vector4.h"
#include "physics/physics_world.h"
#include "physics/turbulence_noise.h"
#include "support/app_fixture.h"
#include "widgets/slider_widget.h"
#include "widgets/widget.h"

namespace {

// The sizes are compared first, so b is not indexed past its end. Both the character and the
// attribute count: a cell of the right character in another colour is a difference.
bool SameGrid(const std::vector<ConsoleCell>& a, const std::vector<ConsoleCell>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].asciiChar != b[i].asciiChar || a[i].attributes != b[i].attributes) {
      return false;
    }
  }
  return true;
}

}  // namespace

TEST(FrameLoopTest, FirstFrameShowsTextsSlidersAndScene) {
  AppFixture f;
  f.loop.RunPass();
  // The checks below read this frame, so the test cannot go on without it.
  ASSERT_EQ(f.device.frames.size(), 1u);

  struct Text {
    int column;
    int row;
    uint16_t attribute;
    std::string text;
  };
  const Text texts[] = {
      {0, 0, 14, "3D Graphics and physics engine rendered to text console."},
      {0, 1, 14, "Source code: the termflag repository (see README.md)."},
      {1, 4, 7, "Instructions: Use the mouse to move sliders and adjust settings. "},
      {1, 5, 7, "              Click and drag the ball to move it. "},
      {1, 6, 7, "              Click and drag away from the ball to rotate it. "},
      {86, 57, 8, "Frame: 0"},
      {2, 56, 15, "Wind: 26"},
      {2, 57, 7, "[=====H==============]"},
      {2, 53, 15, "Gravity: 736"},
      {2, 54, 7, "[=======H============]"},
      {2, 50, 15, "Spring Constant: 148"},
      {2, 51, 7, "[==============H=====]"},
      {2, 47, 15, "Drag: 10"},
      {2, 48, 7, "[==H=================]"},
      {2, 44, 15, "Turbulence: 7"},
      {2, 45, 7, "[=======H============]"},
  };
  for (const Text& t : texts) {
    EXPECT_EQ(f.Text(t.column, t.row, static_cast<int>(t.text.size())), t.text);
    // The attribute is checked under the blanks within a text as well, which its characters alone
    // would not show.
    for (int i = 0; i < static_cast<int>(t.text.size()); ++i) {
      EXPECT_EQ(f.Attribute(t.column + i, t.row), t.attribute) << t.text << " at " << i;
    }
  }
  // The grid is cleared to bright white blanks around the texts.
  EXPECT_EQ(f.Char(57, 0), ' ');
  // The title's 56 characters end at column 55 and have attribute 14, so the 15 here is that of
  // the cleared cell.
  EXPECT_EQ(f.Attribute(57, 0), 15);

  // The pole stands at column 50 from row 33 up to row 13; the flag covers its upper part.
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
  // The bounds leave about a cell around the flag's starting shape, which is 23.33 wide from
  // column 50 and so ends near column 73. The count afterwards keeps the test from passing with no
  // flag drawn at all.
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
  EXPECT_GT(flagCells, 60);
  EXPECT_EQ(f.Char(60, 13), '*');
}

// The number is drawn before it is raised: the third pass shows 2 and leaves frameNumber at 3.
TEST(FrameLoopTest, TheCounterShowsThePassesCompleted) {
  AppFixture f;
  for (int i = 0; i < 3; ++i) {
    f.loop.RunPass();
  }
  EXPECT_EQ(f.Text(86, 57, 8), "Frame: 2");
  EXPECT_EQ(f.loop.frameNumber, 3);
}

TEST(FrameLoopTest, StartingSlidersDriveTheWorld) {
  AppFixture f;
  f.loop.RunPass();
  const PhysicsWorld& world = *f.app.flag;
  EXPECT_EQ(world.ParticleCount(), 24);
  EXPECT_EQ(world.SpringCount(), 38);
  // The sliders have replaced the values the flag was created with. Wind 26 and gravity 736 act in
  // the negative directions, drag 10 is divided by 100, and the turbulence is the wind times its
  // own slider, 26 * 7 = 182.
  EXPECT_EQ(world.wind.x, -26.0);
  EXPECT_EQ(world.wind.y, 0.0);
  EXPECT_EQ(world.turbulence, 182.0);
  EXPECT_EQ(world.gravity.y, -736.0);
  EXPECT_EQ(world.drag, 0.1);
  for (int i = 0; i < world.SpringCount(); ++i) {
    EXPECT_EQ(world.SpringAt(i).stiffness, 148.0);
  }
  // 60 sub-steps of 0.00055 s: 0.033 s, up to the rounding of repeated addition.
  EXPECT_NEAR(f.loop.simulationTime, 0.033, 1e-15);
}

TEST(FrameLoopTest, ASliderDragShowsFromTheNextPass) {
  AppFixture f;
  f.loop.RunPass();
  // Press on the Wind track's right end, and move past it.
  f.Mouse(22, 57, true);
  // Column 40 is far outside the slider, but the drag that began on it goes on, and the handle
  // stops at the end of its track.
  f.Mouse(40, 57, true);
  f.loop.RunPass();
  // The pass that takes the drag still shows and uses the old value.
  EXPECT_EQ(f.Text(2, 56, 8), "Wind: 26");
  EXPECT_EQ(f.app.flag->wind.x, -26.0);

  f.Mouse(40, 57, false);
  f.loop.RunPass();
  EXPECT_EQ(f.Text(2, 56, 9), "Wind: 100");
  EXPECT_EQ(f.Text(2, 57, 22), "[===================H]");
  EXPECT_EQ(f.app.flag->wind.x, -100.0);
  // The turbulence follows the wind although its own slider was not touched: 100 * 7.
  EXPECT_EQ(f.app.flag->turbulence, 700.0);
}

// Each case clicks one end of a track. Column 2 is its opening bracket, which sends the handle to
// the lowest value, and column 22 is the last cell before the closing bracket, the highest.
TEST(FrameLoopTest, EachSliderReachesTheWorld) {
  struct Case {
    int row;  // the track's row
    int column;
    // The lambdas below capture nothing, which is what lets them convert to a plain function
    // pointer.
    void (*check)(const PhysicsWorld&);
  };
  const Case cases[] = {
      {57, 2,
       [](const PhysicsWorld& w) {
         EXPECT_EQ(w.wind.x, 0.0);
         EXPECT_EQ(w.turbulence, 0.0);
       }},
      {54, 22, [](const PhysicsWorld& w) { EXPECT_EQ(w.gravity.y, -2000.0); }},
      {51, 2,
       [](const PhysicsWorld& w) {
         for (int i = 0; i < w.SpringCount(); ++i) {
           EXPECT_EQ(w.SpringAt(i).stiffness, 5.0);
         }
       }},
      {48, 2, [](const PhysicsWorld& w) { EXPECT_EQ(w.drag, 0.0); }},
      {48, 22, [](const PhysicsWorld& w) { EXPECT_EQ(w.drag, 1.0); }},
      {45, 22, [](const PhysicsWorld& w) { EXPECT_EQ(w.turbulence, 26.0 * 20.0); }},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps the other sliders at their start. The turbulence case
    // relies on it: its 520 is the untouched wind of 26 times 20.
    AppFixture f;
    f.loop.RunPass();
    f.Mouse(c.column, c.row, true);
    f.Mouse(c.column, c.row, false);
    f.loop.RunPass();
    f.loop.RunPass();
    c.check(*f.app.flag);
  }
}

TEST(FrameLoopTest, DraggingTheBallMovesBallPoleAndFlag) {
  AppFixture f;
  f.loop.RunPass();
  // Press on the ball's centre cell (50, 43), move 3 right and 3 up, release.
  f.Mouse(50, 43, true);
  f.Mouse(53, 40, true);
  f.Mouse(53, 40, false);
  f.loop.RunPass();
  f.loop.RunPass();
  // One cell is one unit, and rows count downwards while y points up: 3 columns right and 3 rows
  // up take the base from (0, -13) to (3, -10).
  EXPECT_EQ(f.loop.flagBaseX, 3.0);
  EXPECT_EQ(f.loop.flagBaseY, -10.0);
  // The ball's area is centred on the ball: with 6 cells, half its size, taken off the cell (53,
  // 40), its corner is at (47, 34).
  EXPECT_EQ(f.app.ballArea->x, 47);
  EXPECT_EQ(f.app.ballArea->y, 34);
  // The pole now runs from row 30 up to row 10 at column 53.
  EXPECT_EQ(f.Char(53, 30), 'o');
  // The pinned edge followed the pole: its top particle is near the pole's top, where the pass's
  // last sub-step left it.
  const Vector4& top = f.app.flag->ParticleAt(0).position;
  EXPECT_NEAR(top.x, 3.0, 0.5);
  EXPECT_NEAR(top.y, 20.0, 0.5);
}

TEST(FrameLoopTest, DraggingElsewhereRotatesTheView) {
  AppFixture f;
  f.loop.RunPass();
  f.Mouse(80, 10, true);
  f.Mouse(82, 11, true);
  f.Mouse(82, 11, false);
  f.loop.RunPass();
  f.loop.RunPass();
  // Each cell dragged turns the view by a tenth: 2 cells right give -0.2 about z, 1 cell down
  // gives -0.1 about x.
  EXPECT_DOUBLE_EQ(f.loop.angleZ, -0.2);
  EXPECT_DOUBLE_EQ(f.loop.angleX, -0.1);
  EXPECT_EQ(f.loop.flagBaseX, 0.0);
  // The pass has used up the recorded moves, so the next one cannot apply them again.
  EXPECT_EQ(f.app.rotateArea->moveCount, 0);
}

TEST(FrameLoopTest, AFloodOfMovesInOnePassLosesNoMovement) {
  AppFixture f;
  f.loop.RunPass();
  f.Mouse(50, 43, true);
  for (int i = 1; i <= 120; ++i) {
    // Single-cell steps, right on odd i and down on even i: (51, 43), (51, 44), (52, 44) and so on
    // to (110, 103). The end lies outside the 100 x 60 grid and must count in full, giving 60 to
    // the right and 60 down.
    f.Mouse(50 + (i + 1) / 2, 43 + i / 2, true);
  }
  f.Mouse(110, 103, false);
  f.loop.RunPass();
  f.loop.RunPass();
  EXPECT_EQ(f.loop.flagBaseX, 60.0);
  EXPECT_EQ(f.loop.flagBaseY, -13.0 - 60.0);
}

// The noisy fixture gets keys and buttons other than the left one before each pass, and its last
// frame must equal that of an undisturbed twin. Four passes leave time for an effect that shows a
// pass late.
TEST(FrameLoopTest, KeysAndOtherButtonsChangeNothing) {
  AppFixture quiet;
  AppFixture noisy;
  for (int pass = 0; pass < 4; ++pass) {
    noisy.Key();
    noisy.Mouse(50, 43, false, 0x2);  // right button on the ball
    noisy.Mouse(60, 20, false, 0x4);  // middle button elsewhere
    noisy.Mouse(2, 57, false, 0x2);   // right button on a slider
    noisy.Key();
    quiet.loop.RunPass();
    noisy.loop.RunPass();
  }
  EXPECT_TRUE(SameGrid(quiet.device.frames.back(), noisy.device.frames.back()));
  EXPECT_EQ(noisy.loop.angleX, 0.0);
  EXPECT_EQ(noisy.loop.flagBaseX, 0.0);
  EXPECT_EQ(noisy.app.windSlider->Value(), 26);
}

TEST(FrameLoopTest, SeventeenBallSegmentsAreBehindTheBallAtTheStart) {
  AppFixture f;
  f.loop.RunPass();
  Vector4** points = f.loop.flagBase.TransformedPoints();
  int segments = 0;
  int deep = 0;
  // The points come in pairs, two ends to a segment, and a null pointer ends the list.
  for (int i = 0; points[i] != nullptr; i += 2) {
    ++segments;
    // Adds 1 for a segment with either end beyond z 5, and no more than 1 when both are.
    deep += points[i]->z > 5.0 || points[i + 1]->z > 5.0;
  }
  EXPECT_EQ(segments, 54);
  EXPECT_EQ(deep, 17);
}

TEST(FrameLoopTest, PinnedEdgeFollowsThePoleOneSixtiethASubStep) {
  AppFixture f;
  f.loop.RunPass();
  f.Mouse(50, 43, true);
  f.Mouse(55, 41, true);
  f.Mouse(55, 41, false);
  f.loop.RunPass();  // the drag is recorded here
  // Replay the next pass's sub-steps on a copy of the world, pinning the top pole-side particle at
  // lastTop + d * s / 60 before sub-step s.
  PhysicsWorld copy = *f.app.flag;
  // Copied before the next pass, which moves flagTop and flagBottom to the dragged place. The
  // world is copied at the same moment, so that the replay starts from the state the pass itself
  // starts from.
  const Vector4 lastTop = f.loop.flagTop;
  const Vector4 lastBottom = f.loop.flagBottom;
  const double t = f.loop.simulationTime;
  f.loop.RunPass();
  const Vector4 d = f.loop.flagTop.Subtract(lastTop);
  // The drag from (50, 43) to (55, 41) is 5 columns right and 2 rows up.
  EXPECT_EQ(d.x, 5.0);
  EXPECT_EQ(d.y, 2.0);

  for (int i = 0; i < copy.ParticleCount(); ++i) {
    // The pass works out the angles once, at its start, and keeps them through its sub-steps. The
    // copy still has those of the pass before, so it takes the new ones from the finished world.
    copy.ParticleAt(i).turbulenceAngle = f.app.flag->ParticleAt(i).turbulenceAngle;
  }
  double time = t;
  for (int s = 0; s < 60; ++s) {
    // s ends at 59, so the last sub-step pins the edge at 59/60 of the move: for the 5 units along
    // x that is about 4.92. The rest of the way is left to the next pass.
    const Vector4 top = lastTop.Add(d.Scale(s).Divide(60));
    const Vector4 bottom = Interpolate(lastBottom, f.loop.flagBottom, s / 60.0);
    for (int r = 0; r < 4; ++r) {
      // Particle r * 6 is the first of row r, and r / 3.0 spreads the four rows evenly from the
      // pole's top to its bottom. The pinning has to come before the step, which then works with
      // the edge in its new place.
      copy.SetParticlePosition(r * 6, Interpolate(top, bottom, r / 3.0));
    }
    Step(copy, 0.033 / 60, time);
    time += 0.033 / 60;
  }
  for (int i = 0; i < copy.ParticleCount(); ++i) {
    const Vector4& expected = copy.ParticleAt(i).position;
    const Vector4& actual = f.app.flag->ParticleAt(i).position;
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << "particle " << i;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << "particle " << i;
  }
}

TEST(FrameLoopTest, TurbulenceAnglesComeFromTheStartOfThePass) {
  AppFixture f;
  f.loop.RunPass();
  // The positions and the time are saved before the pass because the sub-steps change both. Angles
  // worked out later in the pass would not match.
  std::vector<Vector4> before;
  for (int i = 0; i < f.app.flag->ParticleCount(); ++i) {
    before.push_back(f.app.flag->ParticleAt(i).position);
  }
  const double t = f.loop.simulationTime;
  f.loop.RunPass();
  for (int i = 0; i < f.app.flag->ParticleCount(); ++i) {
    const Vector4& p = before[i];
    const double expected =
        TurbulenceNoise(p.x * 0.2 + t * 0.1, p.y * 0.2, p.z * 0.2 + t * 0.1) * 6.283185307179586;
    // Exact equality, so the expected value has to keep the same operations in the same order as
    // the code it checks.
    EXPECT_EQ(f.app.flag->ParticleAt(i).turbulenceAngle, expected) << "particle " << i;
  }
}

// Two separate fixtures get the same press and the same release, in different passes, and each
// pair of frames is compared. The test stops at the first pass that differs, since later ones
// would differ as a consequence.
TEST(FrameLoopTest, SameInputGivesTheSameFramesBitForBit) {
  AppFixture a;
  AppFixture b;
  for (int pass = 0; pass < 40; ++pass) {
    if (pass == 5) {
      a.Mouse(50, 43, true);
      b.Mouse(50, 43, true);
    }
    if (pass == 6) {
      a.Mouse(30, 30, false);
      b.Mouse(30, 30, false);
    }
    a.loop.RunPass();
    b.loop.RunPass();
    ASSERT_TRUE(SameGrid(a.device.frames.back(), b.device.frames.back())) << "pass " << pass;
  }
  // The frames show whole cells, which could hide a small difference between the worlds; the exact
  // positions would reveal it.
  for (int i = 0; i < a.app.flag->ParticleCount(); ++i) {
    EXPECT_EQ(a.app.flag->ParticleAt(i).position.x, b.app.flag->ParticleAt(i).position.x);
    EXPECT_EQ(a.app.flag->ParticleAt(i).position.y, b.app.flag->ParticleAt(i).position.y);
  }
}

TEST(FrameLoopTest, ABlownUpClothNeitherCrashesNorStopsTheProgram) {
  AppFixture f;
  f.loop.RunPass();
  // Stiffest springs and no drag, and a particle flung far beyond any cell.
  f.Mouse(22, 51, true);
  f.Mouse(22, 51, false);
  f.Mouse(2, 48, true);
  f.Mouse(2, 48, false);
  // The square of 1e300 is beyond the range of a double, so lengths computed from this particle
  // overflow to infinity, and both the physics and the drawing have to cope with the result.
  f.app.flag->ParticleAt(23).position = Vector4(1e300, -1e300, 1e300, 1);
  f.app.flag->ParticleAt(17).velocity = Vector4(1e308, 1e308, -1e308, 0);
  // With the pass already run this makes 100 in all, and the last of them shows 99.
  for (int pass = 1; pass < 100; ++pass) {
    f.loop.RunPass();
  }
  EXPECT_EQ(f.Text(86, 57, 9), "Frame: 99");
  EXPECT_EQ(f.Text(2, 50, 20), "Spring Constant: 200");
  // The sliders still answer.
  f.Mouse(2, 57, true);
  f.Mouse(2, 57, false);
  f.loop.RunPass();
  f.loop.RunPass();
  // The blank at the end matters: the caption was "Wind: 26", and its last digit must be gone from
  // the screen.
  EXPECT_EQ(f.Text(2, 56, 8), "Wind: 0 ");
}
