#pragma once

#include <cstdint>

#include "console/console_cell.h"

namespace termflag {

// A whole cell grid as a device is handed it: width x height cells, row-major (cell (x, y) is
// cells[y * width + x]), and where the hidden cursor is to stand. It only refers to the cells.
struct GridView {
  const ConsoleCell* cells = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t cursorX = 0;
  int32_t cursorY = 0;
  // Every cell is to be sent, whatever the console is known to show: something else may have
  // written over it (the user's Ctrl+L).
  bool repaint = false;
};

}  // namespace termflag
