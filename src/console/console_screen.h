#pragma once

#include <cstdint>
#include <memory>

#include "console/console_cell.h"
#include "console/console_device.h"
#include "console/console_input_record.h"

class Widget;

// The frame is composed here, in a grid of width x height cells, and shown through the device in
// one block per frame. The screen also keeps the widget list that mouse input is dispatched to.
// Only the constructor, SetCursorPosition and PresentAndPollInput talk to the device; everything
// else is plain memory, and drawing outside the grid is silently clipped.
class ConsoleScreen {
 public:
  static constexpr int32_t MaxWidgets = 100;

  // Sizes the console's buffer and window to the grid, switches its input to mouse events only and
  // hides the cursor. The device must outlive the screen.
  ConsoleScreen(ConsoleDevice& device, int32_t width, int32_t height);
  ConsoleScreen(const ConsoleScreen&) = delete;
  ConsoleScreen& operator=(const ConsoleScreen&) = delete;

  void Clear(char ch, uint16_t attr);
  void PutCell(int32_t x, int32_t y, char ch, uint16_t attr);
  // Runs on from the right edge into the next row and stops at the last cell of the grid.
  void DrawText(const char* text, int32_t x, int32_t y, uint16_t attr);
  void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, char ch, uint16_t attr);
  void SetCursorPosition(int32_t x, int32_t y);

  // The screen only refers to the widget; beyond MaxWidgets it is not added.
  void AddWidget(Widget& widget);
  void DrawWidgets();
  // The last-added widget whose rectangle, right and bottom edges included, holds (x, y).
  Widget* WidgetAt(int32_t x, int32_t y) const;
  // Shows the grid, then reads exactly the input records waiting now and turns the left button's
  // presses, movements and releases into drags on the widget that was pressed.
  void PresentAndPollInput();

  ConsoleDevice* device;
  std::unique_ptr<ConsoleCell[]> cells;  // row-major: cell (x, y) is cells[y * width + x]
  Widget* widgets[MaxWidgets] = {};
  int32_t widgetCount = 0;
  int32_t mouseDown = 0;
  Widget* dragWidget = nullptr;
  int32_t width = 0;
  int32_t height = 0;

 private:
  void SetSize(int32_t newWidth, int32_t newHeight);
  int64_t CellCount() const;
  void DispatchMouseRecord(const ConsoleInputRecord& record);
};
