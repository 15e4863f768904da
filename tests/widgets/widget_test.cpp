#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

static constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
static constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Keeps what OnDrag was given and where the widget still thought the pointer was.
class OnDragLogWidget : public Widget {
 public:
  OnDragLogWidget() : Widget(0, 0, 10, 10) {}

  void OnDrag(int32_t dx, int32_t dy) override {
    calls.push_back(DragMove{dx, dy});
    positionsSeen.push_back(DragMove{lastX, lastY});
  }

  std::vector<DragMove> calls;
  std::vector<DragMove> positionsSeen;
};

static std::vector<DragMove> Recorded(const Widget& w) {
  return std::vector<DragMove>(w.moves, w.moves + w.moveCount);
}

static bool operator==(const DragMove& a, const DragMove& b) {
  return a.dx == b.dx && a.dy == b.dy;
}

static void PrintTo(const DragMove& m, std::ostream* os) {
  *os << "(" << m.dx << ", " << m.dy << ")";
}

TEST(Widget, AClickWithoutMotionRecordsOneStillMovement) {
  OnDragLogWidget w;
  w.BeginDrag(5, 7);
  w.TrackMouse(5, 7);
  w.EndDrag(5, 7);
  EXPECT_EQ(Recorded(w), (std::vector<DragMove>{{0, 0}}));
  EXPECT_EQ(w.calls, (std::vector<DragMove>{{0, 0}}));
  EXPECT_FALSE(w.dragging);
}

TEST(Widget, RecordsEachMovementSinceThePreviousEventAndShowsOnDragThePreviousPosition) {
  OnDragLogWidget w;
  w.BeginDrag(10, 4);
  w.TrackMouse(10, 4);
  w.TrackMouse(11, 4);
  w.TrackMouse(12, 4);
  w.TrackMouse(13, 2);
  const std::vector<DragMove> expected{{0, 0}, {1, 0}, {1, 0}, {1, -2}};
  EXPECT_EQ(Recorded(w), expected);
  EXPECT_EQ(w.calls, expected);
  EXPECT_EQ(w.positionsSeen, (std::vector<DragMove>{{10, 4}, {10, 4}, {11, 4}, {12, 4}}));
  EXPECT_EQ(w.lastX, 13);
  EXPECT_EQ(w.lastY, 2);
  EXPECT_TRUE(w.dragging);
}

TEST(Widget, WhileIdleOnlyThePositionIsKept) {
  OnDragLogWidget w;
  w.TrackMouse(3, 4);
  EXPECT_EQ(w.moveCount, 0);
  EXPECT_TRUE(w.calls.empty());
  EXPECT_EQ(w.lastX, 3);
  EXPECT_EQ(w.lastY, 4);

  w.EndDrag(8, 9);
  EXPECT_EQ(w.moveCount, 0);
  EXPECT_FALSE(w.dragging);
  EXPECT_EQ(w.lastX, 8);
  EXPECT_EQ(w.lastY, 9);

  w.BeginDrag(1, 1);
  w.EndDrag(2, 2);
  w.TrackMouse(6, 6);
  EXPECT_EQ(w.moveCount, 0);
  EXPECT_TRUE(w.calls.empty());
}

TEST(Widget, RecordingStartsAgainAtTheFrontOnceTheOwnerEmptiesIt) {
  OnDragLogWidget w;
  w.BeginDrag(0, 0);
  w.TrackMouse(2, 0);
  w.moveCount = 0;
  w.TrackMouse(2, 5);
  EXPECT_EQ(Recorded(w), (std::vector<DragMove>{{0, 5}}));
}

TEST(Widget, AFullRecordFoldsFurtherMovementsIntoItsNewestEntry) {
  OnDragLogWidget w;
  w.BeginDrag(0, 0);
  w.TrackMouse(0, 0);
  for (int32_t i = 1; i <= 60; ++i) {
    w.TrackMouse(i, -2 * i);
  }
  ASSERT_EQ(w.moveCount, Widget::MaxDragMoves);
  int64_t sumX = 0;
  int64_t sumY = 0;
  for (const DragMove& m : Recorded(w)) {
    sumX += m.dx;
    sumY += m.dy;
  }
  EXPECT_EQ(sumX, 60);
  EXPECT_EQ(sumY, -120);
  EXPECT_EQ(w.moves[Widget::MaxDragMoves - 2], (DragMove{1, -2}));
  EXPECT_EQ(w.moves[Widget::MaxDragMoves - 1], (DragMove{12, -24}));
  // OnDrag still sees every movement on its own.
  ASSERT_EQ(w.calls.size(), 61u);
  EXPECT_EQ(w.calls.back(), (DragMove{1, -2}));
}

TEST(Widget, MovementsAndTheirSumsSaturateAtThe32BitRange) {
  OnDragLogWidget jump;
  jump.BeginDrag(kMin, kMax);
  jump.TrackMouse(kMax, kMin);
  EXPECT_EQ(jump.moves[0], (DragMove{kMax, kMin}));
  EXPECT_EQ(jump.calls.back(), (DragMove{kMax, kMin}));

  OnDragLogWidget full;
  full.BeginDrag(kMin, kMax);
  for (int32_t i = 0; i < Widget::MaxDragMoves; ++i) {
    full.TrackMouse(kMin, kMax);
  }
  full.TrackMouse(-1, 0);
  EXPECT_EQ(full.moves[Widget::MaxDragMoves - 1], (DragMove{kMax, -kMax}));
  full.TrackMouse(0, -2);
  EXPECT_EQ(full.moves[Widget::MaxDragMoves - 1], (DragMove{kMax, kMin}));
  EXPECT_EQ(full.calls.back(), (DragMove{1, -2}));
}
