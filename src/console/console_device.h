#pragma once

#include <cstdint>

#include "console/console_cell.h"
#include "console/console_input_record.h"

// The platform seam: what the screen needs of a console, no more. Each operation stands for one
// Windows console call; a backend that cannot do something carries on without reporting it, and
// never decides what the program does.
class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  // Screen buffer of width x height cells (SetConsoleScreenBufferSize).
  virtual void SetBufferSize(int32_t width, int32_t height) = 0;
  // Window showing cells (0, 0) to (width - 1, height - 1) of the buffer (SetConsoleWindowInfo).
  virtual void SetWindowSize(int32_t width, int32_t height) = 0;
  // Input carries mouse events only (SetConsoleMode).
  virtual void SetMouseInputMode() = 0;
  // The cursor is not shown (SetConsoleCursorInfo).
  virtual void HideCursor() = 0;
  // Moves the hidden cursor (SetConsoleCursorPosition).
  virtual void SetCursorPosition(int16_t x, int16_t y) = 0;
  // Shows the whole grid, row-major, at the top-left of the console in one block
  // (WriteConsoleOutputA).
  virtual void WriteCells(const ConsoleCell* cells, int32_t width, int32_t height) = 0;
  // The number of input records waiting now; never blocks (GetNumberOfConsoleInputEvents).
  virtual uint32_t WaitingInputCount() = 0;
  // Removes and returns the oldest waiting record (ReadConsoleInputW). With nothing waiting it
  // returns a record that is not a mouse record.
  virtual ConsoleInputRecord ReadInput() = 0;
};
