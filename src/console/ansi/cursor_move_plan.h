#pragma once

#include <cstdint>
#include <string>

#include "console/ansi/cell_key.h"
#include "console/ansi/sgr_pen.h"

namespace termflag {

// What a move to the right along a row may write instead of a cursor movement: the glyphs that
// the cells passed over already show, written again with the pen as it stands. That is offered
// only where each such cell shows what it should (wanted equals shown) and the pen shows it. A
// view without cells offers no rewriting.
struct CursorRowView {
  const CellKey* wanted = nullptr;
  const CellKey* shown = nullptr;
  const SgrPen* pen = nullptr;
};

// One way to move the cursor, and what it costs in bytes: CUP, or a vertical leg then a
// horizontal leg.
struct CursorMovePlan {
  enum class Vertical { kStay, kLineFeeds, kDown, kUp };
  enum class Horizontal { kKeep, kForward, kBack, kBackspaces, kReturn, kRewrite };

  bool absolute = false;
  Vertical vertical = Vertical::kStay;
  Horizontal horizontal = Horizontal::kKeep;
  int32_t cost = 0;
};

// The cheapest move from (fromColumn, fromRow) to (toColumn, toRow) on a terminal with auto-wrap
// off; where the cursor's position is not known, CUP. No move when the cursor stands there
// already. On a tie CUP wins over a relative move, and CUB over CR. Line feeds are offered only
// for going down, which never scrolls: the target row is on the screen.
CursorMovePlan PlanCursorMove(bool known, int32_t fromColumn, int32_t fromRow, int32_t toColumn,
                              int32_t toRow, const CursorRowView& row);

// Appends the bytes of a plan made for that move; returns how many cells a rewrite wrote again.
int32_t AppendCursorMove(const CursorMovePlan& plan, int32_t fromColumn, int32_t fromRow,
                         int32_t toColumn, int32_t toRow, const CursorRowView& row,
                         std::string& out);

}  // namespace termflag
