#pragma once

#include <cstdint>

namespace termflag {

// One recorded movement of a drag: the pointer's change in cells since the previous tracked event,
// positive to the right and downwards.
struct DragMove {
  int32_t dx = 0;
  int32_t dy = 0;
};

// The movements a widget recorded, oldest first, in a fixed record of kCapacity entries. A full
// record folds a further movement into its newest entry, so that the entries still add up to the
// whole displacement (saturated at the 32-bit range) and no movement is lost.
class DragMoves {
 public:
  static constexpr int32_t kCapacity = 50;

  void Record(const DragMove& move);

  int32_t Count() const { return count; }
  const DragMove& operator[](int32_t index) const { return moves[index]; }
  const DragMove* begin() const { return moves; }
  const DragMove* end() const { return moves + count; }

 private:
  DragMove moves[kCapacity] = {};
  int32_t count = 0;
};

}  // namespace termflag
