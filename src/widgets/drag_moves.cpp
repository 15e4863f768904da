/*
 * Appends drag movements until the record is full, then adds further ones to the last entry,
 * summing in 64 bits.
 */
#include "widgets/drag_moves.h"

#include "base/int32_range.h"

namespace termflag {

void DragMoves::Record(const DragMove& move) {
  if (count < kCapacity) {
    moves[count] = move;
    ++count;
    return;
  }
  DragMove& newest = moves[kCapacity - 1];
  newest.dx = ClampToInt32(int64_t{newest.dx} + move.dx);
  newest.dy = ClampToInt32(int64_t{newest.dy} + move.dy);
}

}  // namespace termflag
