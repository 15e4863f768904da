#pragma once

#include <cstdint>

// The event type of a mouse record; every other type is read and dropped by the screen.
constexpr uint16_t kMouseEventType = 2;

// Bit 0 of buttonState: the left button is held.
constexpr uint32_t kLeftButtonPressed = 0x1;

// One console input record, reduced to what the screen reads of it.
struct ConsoleInputRecord {
  uint16_t eventType = 0;
  int16_t mouseX = 0;  // pointer column, 0-based
  int16_t mouseY = 0;  // pointer row, 0-based
  uint32_t buttonState = 0;
};
