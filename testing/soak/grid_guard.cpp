#include "testing/soak/grid_guard.h"

#include <algorithm>
#include <cstring>

#include "console/console_screen.h"

namespace termflag {

// No drawing operation writes this: its unused byte is set.
static constexpr ConsoleCell kGuardCell = {'\x5A', '\x5A', 0xA5A5};

static bool IsGuard(const ConsoleCell& cell) {
  return std::memcmp(&cell, &kGuardCell, sizeof cell) == 0;
}

GridGuard::GridGuard(ConsoleScreen& guarded) : screen(guarded) {
  const size_t cellCount =
      static_cast<size_t>(screen.Width()) * static_cast<size_t>(screen.Height());
  block.assign(cellCount + 2 * kGuardCells, kGuardCell);
  std::copy(screen.cells.get(), screen.cells.get() + cellCount, block.begin() + kGuardCells);
  ownGrid = std::move(screen.cells);
  screen.cells.reset(block.data() + kGuardCells);
}

GridGuard::~GridGuard() {
  screen.cells.release();
  screen.cells = std::move(ownGrid);
}

bool GridGuard::Intact() const {
  return std::all_of(block.begin(), block.begin() + kGuardCells, IsGuard) &&
         std::all_of(block.end() - kGuardCells, block.end(), IsGuard);
}

}  // namespace termflag
