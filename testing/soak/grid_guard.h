#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "console/console_cell.h"

namespace termflag {

class ConsoleScreen;

// Moves a screen's grid into a larger block with guard cells on both sides, so that a write just
// outside the grid, which lands in memory the sanitizers would not flag, changes a guard cell that
// Intact() sees. Gives the screen its own grid back when it goes, so it must go before the screen.
class GridGuard {
 public:
  static constexpr int32_t kGuardCells = 4096;

  explicit GridGuard(ConsoleScreen& screen);
  ~GridGuard();
  GridGuard(const GridGuard&) = delete;
  GridGuard& operator=(const GridGuard&) = delete;

  bool Intact() const;

 private:
  ConsoleScreen& screen;
  std::unique_ptr<ConsoleCell[]> ownGrid;
  std::vector<ConsoleCell> block;
};

}  // namespace termflag
