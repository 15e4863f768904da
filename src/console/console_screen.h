#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "console/console_cell.h"
#include "console/console_device.h"
#include "console/console_event.h"
#include "console/grid_storage.h"

namespace termflag {

// The sizes a grid may take: it follows its console's size, each side clamped to these.
struct GridBounds {
  ConsoleSize smallest;
  ConsoleSize largest;
};

// The grid's size for a console of that size.
ConsoleSize BoundedSize(ConsoleSize console, const GridBounds& bounds);

// The frame is composed here, in a grid of width x height cells, and shown through the device in
// one piece per frame. Drawing is plain memory and silently clipped to the grid; only the
// constructor, Present and TakeInput talk to the device.
class ConsoleScreen {
 public:
  // Opens the device, asking for a console of `preferred` cells; the grid takes the size the
  // device says the console has, within the bounds. Its cells are in storage where one is given,
  // else in an array of the screen's own. The device and the storage must outlive the screen.
  ConsoleScreen(ConsoleDevice& device, ConsoleSize preferred, GridBounds bounds,
                GridStorage* storage = nullptr);
  // A grid as large as the console, whatever size that is.
  ConsoleScreen(ConsoleDevice& device, int32_t width, int32_t height);
  ConsoleScreen(const ConsoleScreen&) = delete;
  ConsoleScreen& operator=(const ConsoleScreen&) = delete;

  int32_t Width() const { return width; }
  int32_t Height() const { return height; }
  // The console's size as the device gave it when it opened or the last Resize did: the grid's,
  // before the bounds.
  ConsoleSize Console() const { return console; }
  // Cell (x, y) of the grid, which must lie in it.
  const ConsoleCell& CellAt(int32_t x, int32_t y) const { return cells[Index(x, y)]; }

  void Clear(char ch, uint16_t attr);
  void PutCell(int32_t x, int32_t y, char ch, uint16_t attr);
  // Runs on from the right edge into the next row and stops at the last cell of the grid.
  void DrawText(const char* text, int32_t x, int32_t y, uint16_t attr);
  void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, char ch, uint16_t attr);
  // Where the hidden cursor is left when the grid is presented. The console's cursor position is
  // 16-bit: larger values wrap as the console would take them.
  void SetCursorPosition(int32_t x, int32_t y);

  // The console is now `console` cells: the grid follows within its bounds. Returns whether the
  // grid's size changed; its cells are then all 0 until drawn.
  bool Resize(ConsoleSize console);

  // Shows the grid as it stands; it keeps its cells until the next Clear.
  void Present();
  // The next Present has the console send every cell, not only those it has not shown yet.
  void RepaintWhole() { repaintWanted = true; }
  // Replaces events with the input events waiting now.
  void TakeInput(std::vector<ConsoleEvent>& events);

 private:
  void Allocate();
  int64_t Index(int32_t x, int32_t y) const { return int64_t{y} * width + x; }
  int64_t CellCount() const { return int64_t{width} * height; }

  ConsoleDevice& device;
  GridBounds bounds;
  GridStorage* storage;
  ConsoleSize console;
  int32_t width;
  int32_t height;
  std::unique_ptr<ConsoleCell[]> ownCells;  // the cells where no storage was given
  ConsoleCell* cells = nullptr;             // row-major: cell (x, y) is cells[y * width + x]
  int32_t cursorX = 0;
  int32_t cursorY = 0;
  bool repaintWanted = false;
};

}  // namespace termflag
