/*
 * Checks DrawSegments by drawing on a 100 by 60 screen and reading its cells back. Points are
 * taken in pairs, each the two ends of one segment, and ends that share a cell light just that
 * cell, which shows exactly where a point lands. The screen keeps what was drawn, so the looping
 * tests clear it before each case.
 */
#include "app/segment_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "console/console_screen.h"
#include "console/memory_console_device.h"
#include "math3d/vector4.h"

namespace termflag {

namespace {

class SegmentDrawingTest : public ::testing::Test {
 protected:
  SegmentDrawingTest() { screen.Clear(' ', 15); }

  int CountCells(char ch) const {
    int count = 0;
    for (int row = 0; row < screen.Height(); ++row) {
      for (int column = 0; column < screen.Width(); ++column) {
        count += screen.CellAt(column, row).asciiChar == ch;
      }
    }
    return count;
  }
  char Char(int column, int row) const { return screen.CellAt(column, row).asciiChar; }

  // Declared before the screen, which is constructed from it.
  MemoryConsoleDevice device;
  ConsoleScreen screen{device, 100, 60};
  const SceneView view{50, 30, 1.0};
};

}  // namespace

TEST_F(SegmentDrawingTest, NoPointsDrawNothing) {
  DrawSegments(screen, view, {}, '#', 7, SegmentCull::kDrawAll);
  EXPECT_EQ(CountCells('#'), 0);
}

// The limit itself is kept and one deep end is enough to cull: 5.0 at both ends is drawn,
// 5.0000001 with 0.0 is not.
TEST_F(SegmentDrawingTest, TheFarSideCullLeavesOutSegmentsDeeperThanFive) {
  // Each segment is a single cell, so the cells drawn count the segments drawn.
  const struct {
    double z1;
    double z2;
    SegmentCull cull;
    bool drawn;
  } cases[] = {
      {5.0, 5.0, SegmentCull::kFarSide, true},  {5.0000001, 0.0, SegmentCull::kFarSide, false},
      {0.0, 6.0, SegmentCull::kFarSide, false}, {-100, -100, SegmentCull::kFarSide, true},
      {6.0, 6.0, SegmentCull::kDrawAll, true},  {1e9, 1e9, SegmentCull::kDrawAll, true},
  };
  for (const auto& c : cases) {
    screen.Clear(' ', 15);
    DrawSegments(screen, view, {Vector4(0, 0, c.z1, 1), Vector4(0, 0, c.z2, 1)}, '.', 4, c.cull);
    EXPECT_EQ(Char(50, 30) == '.', c.drawn) << c.z1 << " " << c.z2;
  }
}

// Scaled about the view's centre, then truncated toward zero.
TEST_F(SegmentDrawingTest, ProjectsAboutTheViewsCentreAtItsScale) {
  // The column is centreColumn + x * scale, the row centreRow - y * scale, as rows grow downwards:
  // 7, -7 in the shifted view gives 23.5, 13.5, so cell 23, 13. The centre is added before
  // truncating: x -0.5 gives 49.5 and column 49, not 50. A sum of -0.5 becomes 0 and stays on the
  // screen, where rounding down would give -1.
  const SceneView shifted{20, 10, 0.5};
  const SceneView larger{50, 30, 2.5};
  const struct {
    SceneView view;
    double x;
    double y;
    int column;
    int row;
  } cases[] = {
      {view, 0, 0, 50, 30},        {view, 3.9, 2.9, 53, 27},    {view, -50.5, 0, 0, 30},
      {view, 0, 30.5, 50, 0},      {view, -49.5, -29.5, 0, 59}, {view, 49.99, 0, 99, 30},
      {view, -0.5, 0.5, 49, 29},   {shifted, 0, 0, 20, 10},     {shifted, 7, -7, 23, 13},
      {shifted, -41, 21, 0, 0},    {shifted, 159, -99, 99, 59}, {larger, 4, -2, 60, 35},
      {larger, -19.9, 11.9, 0, 0},
  };
  for (const auto& c : cases) {
    screen.Clear(' ', 15);
    const Vector4 p(c.x, c.y, 0, 1);
    DrawSegments(screen, c.view, {p, p}, '#', 4, SegmentCull::kDrawAll);
    EXPECT_EQ(CountCells('#'), 1) << c.x << ", " << c.y << " at scale " << c.view.scale;
    EXPECT_EQ(Char(c.column, c.row), '#') << c.x << ", " << c.y << " at scale " << c.view.scale;
  }
}

TEST_F(SegmentDrawingTest, SegmentsNoCellCanHoldAreSkipped) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Vector4 good1(-10, 0, 0, 1);
  const Vector4 good2(10, 0, 0, 1);
  // 2147483640 fits an int32_t by itself, but no longer once the centre's 50 or 30 is added, so
  // the range has to hold for the projected coordinate.
  for (double v : {inf, -inf, nan, 3e9, -3e9, 2147483640.0}) {
    screen.Clear(' ', 15);
    const std::vector<Vector4> points = {
        good1, Vector4(v, 0, 0, 1), Vector4(0, -v, 0, 1), good2, good1, good2};
    DrawSegments(screen, view, points, '#', 4, SegmentCull::kDrawAll);
    // Only the last, sane segment is drawn: row 30 from column 40 to 60.
    EXPECT_EQ(CountCells('#'), 21) << v;
  }
}

}  // namespace termflag
