#pragma once

#include <cstddef>

#include "console/console_cell.h"

namespace termflag {

// Where a screen may keep its cells instead of in an array of its own: the soak's guard hands out
// blocks with guard cells on both sides, to see writes just outside the grid. The screen asks for a
// block when it is made and each time its grid changes size.
class GridStorage {
 public:
  virtual ~GridStorage() = default;

  // A block of count cells, every byte 0, that stays valid until the next call or the storage's
  // end; the block handed out before may then go.
  virtual ConsoleCell* Provide(size_t count) = 0;
};

}  // namespace termflag
