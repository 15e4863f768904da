#include "console/memory_console_device.h"

#include <algorithm>
#include <cstddef>
#include <limits>

void MemoryConsoleDevice::SetBufferSize(int32_t width, int32_t height) {
  bufferWidth = width;
  bufferHeight = height;
}

void MemoryConsoleDevice::SetWindowSize(int32_t width, int32_t height) {
  windowWidth = width;
  windowHeight = height;
}

void MemoryConsoleDevice::SetMouseInputMode() {
  mouseInputMode = true;
}

void MemoryConsoleDevice::HideCursor() {
  cursorHidden = true;
}

void MemoryConsoleDevice::SetCursorPosition(int16_t x, int16_t y) {
  cursorX = x;
  cursorY = y;
}

void MemoryConsoleDevice::WriteCells(const ConsoleCell* cells, int32_t width, int32_t height) {
  ++writeCellsCalls;
  if (recordWrites) {
    const int64_t count = std::max<int64_t>(0, int64_t{width} * height);
    writes.emplace_back(cells, cells + count);
  }
  if (onWrite) {
    onWrite(cells, width, height);
  }
}

uint32_t MemoryConsoleDevice::WaitingInputCount() {
  ++waitingInputCountCalls;
  return static_cast<uint32_t>(
      std::min<size_t>(input.size(), std::numeric_limits<uint32_t>::max()));
}

ConsoleInputRecord MemoryConsoleDevice::ReadInput() {
  ++readInputCalls;
  if (input.empty()) {
    return ConsoleInputRecord{};
  }
  const ConsoleInputRecord record = input.front();
  input.pop_front();
  return record;
}
