/*
 * Hands out blank cells from the middle of a block filled with guard cells, and finds stray writes
 * by comparing both ends with the guard pattern.
 */
#include "testing/soak/grid_guard.h"

#include <algorithm>
#include <cstring>

namespace termflag {

// No drawing operation writes this: its unused byte is set.
static constexpr ConsoleCell kGuardCell = {'\x5A', '\x5A', 0xA5A5};

static bool IsGuard(const ConsoleCell& cell) {
  return std::memcmp(&cell, &kGuardCell, sizeof cell) == 0;
}

ConsoleCell* GridGuard::Provide(size_t count) {
  // Must come before assign, which overwrites the old guards; a failure stays recorded.
  earlierBlocksIntact = earlierBlocksIntact && GuardsIntact();
  block.assign(count + 2 * kGuardCells, kGuardCell);
  std::fill(block.begin() + kGuardCells, block.end() - kGuardCells, ConsoleCell{});
  return block.data() + kGuardCells;
}

bool GridGuard::GuardsIntact() const {
  // Before the first Provide there is no block, which counts as intact.
  return block.empty() || (std::all_of(block.begin(), block.begin() + kGuardCells, IsGuard) &&
                           std::all_of(block.end() - kGuardCells, block.end(), IsGuard));
}

bool GridGuard::Intact() const {
  return earlierBlocksIntact && GuardsIntact();
}

}  // namespace termflag
