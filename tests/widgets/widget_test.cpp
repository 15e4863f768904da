/*
 * Checks how a Widget turns pointer positions into drag movements. BeginDrag sets the starting
 * position; during the drag, TrackMouse passes the difference from the last position to OnDrag and
 * adds it to a record that TakeMoves hands over and empties. The tests compare that record, which
 * has a fixed capacity, with the calls logged by OnDrag.
 */
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

namespace termflag {

static constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
static constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Keeps what OnDrag was given and where the widget still thought the pointer was.
class OnDragLogWidget : public Widget {
 public:
  OnDragLogWidget() : Widget(0, 0, 10, 10) {}

  void OnDrag(int32_t dx, int32_t dy) override {
    calls.push_back(DragMove{dx, dy});
    positionsSeen.push_back(DragMove{LastX(), LastY()});
  }

  std::vector<DragMove> calls;
  std::vector<DragMove> positionsSeen;
};

static std::vector<DragMove> Taken(Widget& w) {
  // One take supplies both iterators, as a second call would find the record emptied.
  const DragMoves moves = w.TakeMoves();
  return std::vector<DragMove>(moves.begin(), moves.end());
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
  EXPECT_EQ(Taken(w), (std::vector<DragMove>{{0, 0}}));
  EXPECT_EQ(w.calls, (std::vector<DragMove>{{0, 0}}));
  EXPECT_FALSE(w.Dragging());
}

TEST(Widget, RecordsEachMovementSinceThePreviousEventAndShowsOnDragThePreviousPosition) {
  OnDragLogWidget w;
  w.BeginDrag(10, 4);
  w.TrackMouse(10, 4);
  w.TrackMouse(11, 4);
  w.TrackMouse(12, 4);
  w.TrackMouse(13, 2);
  // The last step, from (12, 4) to (13, 2), gives {1, -2}; OnDrag still reads (12, 4) because the
  // position changes after the call.
  const std::vector<DragMove> expected{{0, 0}, {1, 0}, {1, 0}, {1, -2}};
  EXPECT_EQ(Taken(w), expected);
  EXPECT_EQ(w.calls, expected);
  EXPECT_EQ(w.positionsSeen, (std::vector<DragMove>{{10, 4}, {10, 4}, {11, 4}, {12, 4}}));
  EXPECT_EQ(w.LastX(), 13);
  EXPECT_EQ(w.LastY(), 2);
  EXPECT_TRUE(w.Dragging());
}

TEST(Widget, WhileIdleOnlyThePositionIsKept) {
  OnDragLogWidget w;
  w.TrackMouse(3, 4);
  EXPECT_EQ(w.TakeMoves().Count(), 0);
  EXPECT_TRUE(w.calls.empty());
  EXPECT_EQ(w.LastX(), 3);
  EXPECT_EQ(w.LastY(), 4);

  w.EndDrag(8, 9);
  EXPECT_EQ(w.TakeMoves().Count(), 0);
  EXPECT_FALSE(w.Dragging());
  EXPECT_EQ(w.LastX(), 8);
  EXPECT_EQ(w.LastY(), 9);

  // Press and release alone record nothing, although the pointer went from (1, 1) to (2, 2).
  w.BeginDrag(1, 1);
  w.EndDrag(2, 2);
  w.TrackMouse(6, 6);
  EXPECT_EQ(w.TakeMoves().Count(), 0);
  EXPECT_TRUE(w.calls.empty());
}

TEST(Widget, TakingTheMovesEmptiesTheRecordAndTheDragRecordsOnFromThere) {
  OnDragLogWidget w;
  w.BeginDrag(0, 0);
  w.TrackMouse(2, 0);
  EXPECT_EQ(Taken(w), (std::vector<DragMove>{{2, 0}}));
  EXPECT_EQ(w.TakeMoves().Count(), 0);
  // Taking leaves the last position at (2, 0), so this movement is {0, 5} and not {2, 5}.
  w.TrackMouse(2, 5);
  EXPECT_EQ(Taken(w), (std::vector<DragMove>{{0, 5}}));
}

TEST(Widget, AFullRecordFoldsFurtherMovementsIntoItsNewestEntry) {
  OnDragLogWidget w;
  w.BeginDrag(0, 0);
  w.TrackMouse(0, 0);
  for (int32_t i = 1; i <= 60; ++i) {
    w.TrackMouse(i, -2 * i);
  }
  const std::vector<DragMove> moves = Taken(w);
  ASSERT_EQ(moves.size(), static_cast<size_t>(DragMoves::kCapacity));
  int64_t sumX = 0;
  int64_t sumY = 0;
  for (const DragMove& m : moves) {
    sumX += m.dx;
    sumY += m.dy;
  }
  EXPECT_EQ(sumX, 60);
  EXPECT_EQ(sumY, -120);
  EXPECT_EQ(moves[DragMoves::kCapacity - 2], (DragMove{1, -2}));
  // The still movement and steps 1 to 48 fill the first 49 entries; steps 49 to 60, twelve of {1,
  // -2}, share the last one.
  EXPECT_EQ(moves[DragMoves::kCapacity - 1], (DragMove{12, -24}));
  // OnDrag still sees every movement on its own.
  ASSERT_EQ(w.calls.size(), 61u);
  EXPECT_EQ(w.calls.back(), (DragMove{1, -2}));
}

TEST(Widget, MovementsAndTheirSumsSaturateAtThe32BitRange) {
  OnDragLogWidget jump;
  jump.BeginDrag(kMin, kMax);
  // kMax - kMin is 2^32 - 1, too large for int32_t, so dx stops at kMax and dy at kMin.
  jump.TrackMouse(kMax, kMin);
  EXPECT_EQ(jump.calls.back(), (DragMove{kMax, kMin}));
  EXPECT_EQ(jump.TakeMoves()[0], (DragMove{kMax, kMin}));

  OnDragLogWidget full;
  full.BeginDrag(kMin, kMax);
  for (int32_t i = 0; i < DragMoves::kCapacity; ++i) {
    full.TrackMouse(kMin, kMax);
  }
  // This movement is exactly {kMax, -kMax}, as -1 - kMin equals kMax; the next adds {1, -2}, and
  // dx stays at kMax.
  full.TrackMouse(-1, 0);
  full.TrackMouse(0, -2);
  EXPECT_EQ(full.calls.back(), (DragMove{1, -2}));
  // The second fold saturates dy: -kMax - 2 lies below the range.
  EXPECT_EQ(full.TakeMoves()[DragMoves::kCapacity - 1], (DragMove{kMax, kMin}));

  OnDragLogWidget once;
  once.BeginDrag(kMin, kMax);
  for (int32_t i = 0; i < DragMoves::kCapacity; ++i) {
    once.TrackMouse(kMin, kMax);
  }
  // With one fold, dy ends at -kMax, one above kMin, and must not be clamped.
  once.TrackMouse(-1, 0);
  EXPECT_EQ(once.TakeMoves()[DragMoves::kCapacity - 1], (DragMove{kMax, -kMax}));
}

}  // namespace termflag
