#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "console/console_cell.h"
#include "console/console_device.h"
#include "console/console_input_record.h"

// An in-process console: it keeps what was asked of it in public fields and serves input records
// that the caller queues. Tests, the headless replay tool and the benchmarks run the screen on it.
class MemoryConsoleDevice : public ConsoleDevice {
 public:
  void SetBufferSize(int32_t width, int32_t height) override;
  void SetWindowSize(int32_t width, int32_t height) override;
  void SetMouseInputMode() override;
  void HideCursor() override;
  void SetCursorPosition(int16_t x, int16_t y) override;
  void WriteCells(const ConsoleCell* cells, int32_t width, int32_t height) override;
  uint32_t WaitingInputCount() override;
  ConsoleInputRecord ReadInput() override;

  // Served oldest first.
  std::deque<ConsoleInputRecord> input;
  // Long runs turn recording off and watch onWrite instead, rather than keep every frame.
  bool recordWrites = true;
  std::vector<std::vector<ConsoleCell>> writes;  // a copy of the grid per WriteCells
  std::function<void(const ConsoleCell* cells, int32_t width, int32_t height)> onWrite;

  int32_t bufferWidth = 0;
  int32_t bufferHeight = 0;
  int32_t windowWidth = 0;
  int32_t windowHeight = 0;
  bool mouseInputMode = false;
  bool cursorHidden = false;
  int16_t cursorX = 0;
  int16_t cursorY = 0;

  int64_t writeCellsCalls = 0;
  int64_t waitingInputCountCalls = 0;
  int64_t readInputCalls = 0;
};
