/*
 * Holds a grid of cells that the drawing calls change in memory only; Present then hands the whole
 * grid to the device. The grid's size is the console's, clamped to the bounds, and its cells come
 * from the given storage or from an array the screen owns. A resize event from TakeInput does not
 * change the grid: that takes a call to Resize.
 */
#include "console/console_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

#include "console/clipped_line.h"

namespace termflag {

ConsoleScreen::ConsoleScreen(ConsoleDevice& device, ConsoleSize preferred, GridBounds bounds,
                             GridStorage* storage)
    : device(device),
      bounds(bounds),
      storage(storage),
      width(preferred.width),
      height(preferred.height) {
  // A negative cell count fails as an array allocation of that length would, instead of leaving a
  // grid smaller than width x height.
  if (CellCount() < 0) {
    throw std::bad_array_new_length();
  }
  // The preferred size is only a request; the grid is made from the device's answer.
  console = device.Open(preferred);
  const ConsoleSize size = BoundedSize(console, bounds);
  width = size.width;
  height = size.height;
  Allocate();
}

ConsoleScreen::ConsoleScreen(ConsoleDevice& device, int32_t width, int32_t height)
    : ConsoleScreen(
          device, ConsoleSize{width, height},
          GridBounds{{0, 0},
                     {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()}}) {}

// Needs smallest <= largest in both dimensions, as std::clamp does. With widths 80 to 120, a
// console of 200 gets a grid of 120 and one of 60 a grid of 80, wider than itself.
ConsoleSize BoundedSize(ConsoleSize console, const GridBounds& bounds) {
  return ConsoleSize{std::clamp(console.width, bounds.smallest.width, bounds.largest.width),
                     std::clamp(console.height, bounds.smallest.height, bounds.largest.height)};
}

void ConsoleScreen::Allocate() {
  const int64_t count = CellCount();
  if (count < 0) {
    throw std::bad_array_new_length();
  }
  if (storage != nullptr) {
    cells = storage->Provide(static_cast<size_t>(count));
  } else {
    // Zeroed cells; the assignment frees the previous array, so pointers into it die here.
    ownCells = std::make_unique<ConsoleCell[]>(static_cast<size_t>(count));
    cells = ownCells.get();
  }
}

// The console's size is recorded even when false is returned. True means the cells were provided
// anew and nothing was copied over, so the caller has to draw again.
bool ConsoleScreen::Resize(ConsoleSize newConsole) {
  console = newConsole;
  const ConsoleSize size = BoundedSize(console, bounds);
  if (size.width == width && size.height == height) {
    return false;
  }
  width = size.width;
  height = size.height;
  Allocate();
  return true;
}

// Whole cells, copied in blocks that double each time: a dozen block copies instead of a store per
// field per cell. The unused byte stays 0, as the grid was made.
void ConsoleScreen::Clear(char ch, uint16_t attr) {
  const int64_t total = CellCount();
  if (total == 0) {
    return;
  }
  cells[0] = ConsoleCell{ch, 0, attr};
  for (int64_t filled = 1; filled < total;) {
    // Never more than is already filled, so source and target cannot overlap, as memcpy requires.
    // For 2000 cells the last block is 2000 - 1024 = 976.
    const int64_t copied = std::min(filled, total - filled);
    std::memcpy(&cells[filled], &cells[0], static_cast<size_t>(copied) * sizeof(ConsoleCell));
    filled += copied;
  }
}

void ConsoleScreen::PutCell(int32_t x, int32_t y, char ch, uint16_t attr) {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    return;
  }
  ConsoleCell& cell = cells[Index(x, y)];
  cell.asciiChar = ch;
  cell.attributes = attr;
}

void ConsoleScreen::DrawText(const char* text, int32_t x, int32_t y, uint16_t attr) {
  const int64_t total = CellCount();
  // The position runs on through the grid, so text passing the right edge continues on the next
  // row; only the grid's end cuts it.
  for (int64_t p = Index(x, y); *text != '\0' && p < total; ++text, ++p) {
    // Characters that would fall before the first cell are dropped.
    if (p >= 0) {
      cells[p].asciiChar = *text;
      cells[p].attributes = attr;
    }
  }
}

void ConsoleScreen::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, char ch,
                             uint16_t attr) {
  // Yields only cells inside the grid, so the writes below need no bounds check.
  ClippedLine line(x0, y0, x1, y1, width, height);
  int32_t x = 0;
  int32_t y = 0;
  while (line.Next(x, y)) {
    ConsoleCell& cell = cells[Index(x, y)];
    cell.asciiChar = ch;
    cell.attributes = attr;
  }
}

void ConsoleScreen::SetCursorPosition(int32_t x, int32_t y) {
  cursorX = static_cast<int16_t>(x);
  cursorY = static_cast<int16_t>(y);
}

void ConsoleScreen::Present() {
  device.Present(GridView{cells, width, height, cursorX, cursorY, repaintWanted});
  // Cleared only after the device returns, so one request repaints one frame.
  repaintWanted = false;
}

void ConsoleScreen::TakeInput(std::vector<ConsoleEvent>& events) {
  // The device appends, so without this the previous call's events would be handled twice.
  events.clear();
  device.TakeInput(events);
}

}  // namespace termflag
