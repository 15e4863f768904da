/*
 * Picks the cheapest bytes for a cursor move in two steps. PlanCursorMove prices an absolute
 * position against a relative move made of a vertical and a horizontal leg, and AppendCursorMove
 * turns the chosen plan into bytes. The plan records only the kind of each leg, not distances or
 * glyphs, so the append must be given the same positions and the same row view as the planning,
 * with the pen unchanged in between.
 */
#include "console/ansi/cursor_move_plan.h"

#include "console/ansi/cp437.h"
#include "console/ansi/terminal_sequences.h"

namespace termflag {

// Larger than any move: a rewrite that cannot be made, or would cost no less than the limit.
static constexpr int32_t kImpossible = 1 << 30;

// The bytes that writing the cells fromColumn to toColumn - 1 again would cost, or kImpossible
// when one of them does not already show what it should in the pen's colours, or when the cost
// reaches limit.
static int32_t RewriteCost(const CursorRowView& row, int32_t fromColumn, int32_t toColumn,
                           int32_t limit) {
  // Only wanted is tested, so a view that has it must also have shown and pen, which the loop
  // dereferences.
  if (row.wanted == nullptr) {
    return kImpossible;
  }
  int32_t cost = 0;
  for (int32_t column = fromColumn; column < toColumn; ++column) {
    const CellKey key = row.wanted[column];
    if (key != row.shown[column] || !row.pen->Shows(key)) {
      return kImpossible;
    }
    cost += GlyphByteCount(GlyphOf(key));
    // With a limit of 4 and one-byte glyphs, three cells cost 3 and pass, while a fourth reaches 4
    // and ends the scan, so a long move does not walk the whole row.
    if (cost >= limit) {
      return kImpossible;
    }
  }
  return cost;
}

// The vertical leg of a relative move down (or up, when negative) some rows.
static void PlanVertical(int32_t down, CursorMovePlan& plan, int32_t& cost) {
  // Each line feed is one byte, and a tie goes to them. The horizontal leg is still planned from
  // fromColumn, so the output must not turn a line feed into a carriage return plus line feed.
  // When down is 0 no branch runs and the caller's cost of 0 stands.
  if (down > 0 && down <= CountedSequenceLength(down)) {
    plan.vertical = CursorMovePlan::Vertical::kLineFeeds;
    cost = down;
  } else if (down > 0) {
    plan.vertical = CursorMovePlan::Vertical::kDown;
    cost = CountedSequenceLength(down);
  } else if (down < 0) {
    plan.vertical = CursorMovePlan::Vertical::kUp;
    cost = CountedSequenceLength(-down);
  }
}

// The horizontal leg of a relative move from fromColumn to toColumn; a rewrite only where the
// move stays on its row.
static void PlanHorizontal(int32_t fromColumn, int32_t toColumn, bool sameRow,
                           const CursorRowView& row, CursorMovePlan& plan, int32_t& cost) {
  const int32_t right = toColumn - fromColumn;
  if (right == 0) {
    return;
  }
  plan.horizontal =
      right > 0 ? CursorMovePlan::Horizontal::kForward : CursorMovePlan::Horizontal::kBack;
  cost = CountedSequenceLength(right > 0 ? right : -right);
  // A carriage return lands on column 0, so the forward count after it is toColumn itself. Going
  // from column 50 to column 0 this way costs 1 byte.
  const int32_t returnCost = 1 + (toColumn > 0 ? CountedSequenceLength(toColumn) : 0);
  if (returnCost < cost) {
    plan.horizontal = CursorMovePlan::Horizontal::kReturn;
    cost = returnCost;
  }
  // Backspaces must be strictly cheaper: from column 7 to 5 they win with 2 bytes, but from 1 to 0
  // the carriage return already costs 1 and stays.
  if (right < 0 && -right < cost) {
    plan.horizontal = CursorMovePlan::Horizontal::kBackspaces;
    cost = -right;
  }
  if (sameRow && right > 0) {
    // The best cost so far is the limit, so a rewrite is either cheaper or impossible. The view
    // describes a single row, which is why a move that changes rows cannot use it.
    const int32_t rewriteCost = RewriteCost(row, fromColumn, toColumn, cost);
    if (rewriteCost < cost) {
      plan.horizontal = CursorMovePlan::Horizontal::kRewrite;
      cost = rewriteCost;
    }
  }
}

CursorMovePlan PlanCursorMove(bool known, int32_t fromColumn, int32_t fromRow, int32_t toColumn,
                              int32_t toRow, const CursorRowView& row) {
  CursorMovePlan absolute;
  // The default plan costs 0, which tells the caller that there is nothing to send.
  if (known && fromColumn == toColumn && fromRow == toRow) {
    return absolute;
  }
  absolute.absolute = true;
  absolute.cost = CursorPositionLength(toColumn, toRow);
  // Without a known starting point no relative distance can be trusted.
  if (!known) {
    return absolute;
  }
  CursorMovePlan relative;
  int32_t verticalCost = 0;
  int32_t horizontalCost = 0;
  PlanVertical(toRow - fromRow, relative, verticalCost);
  PlanHorizontal(fromColumn, toColumn, toRow == fromRow, row, relative, horizontalCost);
  relative.cost = verticalCost + horizontalCost;
  return relative.cost < absolute.cost ? relative : absolute;
}

static void AppendVertical(CursorMovePlan::Vertical vertical, int32_t down, std::string& out) {
  switch (vertical) {
    case CursorMovePlan::Vertical::kStay:
      break;
    case CursorMovePlan::Vertical::kLineFeeds:
      for (int32_t i = 0; i < down; ++i) {
        out += kLineFeed;
      }
      break;
    case CursorMovePlan::Vertical::kDown:
      AppendCursorDown(out, down);
      break;
    case CursorMovePlan::Vertical::kUp:
      AppendCursorUp(out, -down);
      break;
  }
}

int32_t AppendCursorMove(const CursorMovePlan& plan, int32_t fromColumn, int32_t fromRow,
                         int32_t toColumn, int32_t toRow, const CursorRowView& row,
                         std::string& out) {
  if (plan.absolute) {
    AppendCursorPosition(out, toColumn, toRow);
    return 0;
  }
  AppendVertical(plan.vertical, toRow - fromRow, out);
  switch (plan.horizontal) {
    case CursorMovePlan::Horizontal::kKeep:
      break;
    case CursorMovePlan::Horizontal::kForward:
      AppendCursorForward(out, toColumn - fromColumn);
      break;
    case CursorMovePlan::Horizontal::kBack:
      AppendCursorBack(out, fromColumn - toColumn);
      break;
    case CursorMovePlan::Horizontal::kBackspaces:
      for (int32_t column = fromColumn; column > toColumn; --column) {
        out += kBackspace;
      }
      break;
    case CursorMovePlan::Horizontal::kReturn:
      out += kCarriageReturn;
      // A forward movement with a count of 0 moves one column on common terminals, so none is sent
      // for column 0.
      if (toColumn > 0) {
        AppendCursorForward(out, toColumn);
      }
      break;
    // This plan has no vertical leg, so the glyphs land on the row they were read from, and each
    // one carries the cursor a column right until it stands at toColumn.
    case CursorMovePlan::Horizontal::kRewrite:
      for (int32_t column = fromColumn; column < toColumn; ++column) {
        AppendGlyphBytes(out, GlyphOf(row.wanted[column]));
      }
      return toColumn - fromColumn;
  }
  return 0;
}

}  // namespace termflag
