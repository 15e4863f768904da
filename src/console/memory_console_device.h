#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "console/console_cell.h"
#include "console/console_device.h"
#include "console/console_event.h"

namespace termflag {

// An in-process console: it keeps what was asked of it and serves the input events that the
// caller queues. Tests, the headless replay tool and the benchmarks run the program on it.
class MemoryConsoleDevice : public ConsoleDevice {
 public:
  // The console is as large as asked, or, where `size` is set, that large.
  MemoryConsoleDevice() = default;
  explicit MemoryConsoleDevice(ConsoleSize size) : size(size) {}

  // Records what was asked, and returns the console's size.
  ConsoleSize Open(ConsoleSize preferred) override;
  void Present(const GridView& grid) override;
  void TakeInput(std::vector<ConsoleEvent>& events) override;

  // The console's size; 0 x 0 for as large as Open asks.
  ConsoleSize size;
  // Served oldest first, all of them at the next TakeInput. A change of the console's size is a
  // resize event queued here.
  std::deque<ConsoleEvent> input;
  // Long runs turn keeping off and watch onPresent instead, rather than keep every frame.
  bool keepFrames = true;
  std::vector<std::vector<ConsoleCell>> frames;  // a copy of every grid presented
  std::function<void(const GridView& grid)> onPresent;

  // What Open asked for: 0 x 0 until then.
  int32_t openWidth = 0;
  int32_t openHeight = 0;
  int32_t openCalls = 0;
  // Where the last grid presented left the cursor.
  int32_t cursorX = 0;
  int32_t cursorY = 0;
  int64_t presentCalls = 0;
  // The presentations that asked for every cell to be sent again.
  int64_t repaintsAsked = 0;
  int64_t takeInputCalls = 0;
};

}  // namespace termflag
