#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/console_cell.h"
#include "console/grid_storage.h"

namespace termflag {

// Storage for a screen's grid with guard cells on both sides, so that a write just outside the
// grid, which lands in memory the sanitizers would not flag, changes a guard cell that Intact()
// sees. A block given up for a grid of another size is checked as it goes.
class GridGuard : public GridStorage {
 public:
  static constexpr int32_t kGuardCells = 4096;

  ConsoleCell* Provide(size_t count) override;

  // Whether no write has reached a guard cell, of this block or of any given up before.
  bool Intact() const;

 private:
  bool GuardsIntact() const;

  std::vector<ConsoleCell> block;
  bool earlierBlocksIntact = true;
};

}  // namespace termflag
