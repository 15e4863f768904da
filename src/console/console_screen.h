#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "console/console_cell.h"
#include "console/console_device.h"
#include "console/console_event.h"

namespace termflag {

// The frame is composed here, in a grid of width x height cells, and shown through the device in
// one piece per frame. Drawing is plain memory and silently clipped to the grid; only the
// constructor, Present and TakeInput talk to the device.
class ConsoleScreen {
 public:
  // Opens the device, asking for a console of width x height cells; the grid takes the size the
  // device says the console has. The device must outlive the screen.
  ConsoleScreen(ConsoleDevice& device, int32_t width, int32_t height);
  ConsoleScreen(const ConsoleScreen&) = delete;
  ConsoleScreen& operator=(const ConsoleScreen&) = delete;

  int32_t Width() const { return width; }
  int32_t Height() const { return height; }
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

  // Shows the grid as it stands; it keeps its cells until the next Clear.
  void Present();
  // Replaces events with the input events waiting now.
  void TakeInput(std::vector<ConsoleEvent>& events);

 private:
  // The soak's guard moves the grid between guard cells, to see writes just outside it.
  friend class GridGuard;

  int64_t Index(int32_t x, int32_t y) const { return int64_t{y} * width + x; }
  int64_t CellCount() const { return int64_t{width} * height; }

  ConsoleDevice& device;
  int32_t width;
  int32_t height;
  std::unique_ptr<ConsoleCell[]> cells;  // row-major: cell (x, y) is cells[y * width + x]
  int32_t cursorX = 0;
  int32_t cursorY = 0;
};

}  // namespace termflag
