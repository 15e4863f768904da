/*
 * Stands in for a console in memory: calls are counted, presented grids are copied while
 * keepFrames is set, and queued input is handed over once.
 */
#include "console/memory_console_device.h"

#include <algorithm>
#include <cstddef>

namespace termflag {

ConsoleSize MemoryConsoleDevice::Open(ConsoleSize preferred) {
  openWidth = preferred.width;
  openHeight = preferred.height;
  ++openCalls;
  return size.width > 0 && size.height > 0 ? size : preferred;
}

void MemoryConsoleDevice::Present(const GridView& grid) {
  ++presentCalls;
  if (grid.repaint) {
    ++repaintsAsked;
  }
  cursorX = grid.cursorX;
  cursorY = grid.cursorY;
  if (keepFrames) {
    // The product is taken in 64 bits, and a grid with one negative side counts as empty.
    const int64_t count = std::max<int64_t>(0, int64_t{grid.width} * grid.height);
    frames.emplace_back(grid.cells, grid.cells + count);
  }
  // Runs last, so the callback already sees the updated counters and the kept frame.
  if (onPresent) {
    onPresent(grid);
  }
}

void MemoryConsoleDevice::TakeInput(std::vector<ConsoleEvent>& events) {
  ++takeInputCalls;
  events.insert(events.end(), input.begin(), input.end());
  input.clear();
}

}  // namespace termflag
