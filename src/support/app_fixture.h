#pragma once

#include <string>

#include "app/application.h"
#include "app/frame_loop.h"
#include "console/console_input_record.h"
#include "console/console_screen.h"
#include "console/memory_console_device.h"

// The whole application on a memory device, set up and ready for its first pass.
struct AppFixture {
  AppFixture() { loop.SetUp(); }

  // The row of the grid as text, from `column` on, `length` characters.
  std::string Text(int column, int row, int length) const {
    std::string text;
    for (int i = 0; i < length; ++i) {
      text += app.screen->cells[row * app.screen->width + column + i].asciiChar;
    }
    return text;
  }
  char Char(int column, int row) const {
    return app.screen->cells[row * app.screen->width + column].asciiChar;
  }
  uint16_t Attribute(int column, int row) const {
    return app.screen->cells[row * app.screen->width + column].attributes;
  }

  // Queues a mouse record for the next presentation.
  void Mouse(int x, int y, bool left, uint32_t otherButtons = 0) {
    ConsoleInputRecord record;
    record.eventType = kMouseEventType;
    record.mouseX = static_cast<int16_t>(x);
    record.mouseY = static_cast<int16_t>(y);
    record.buttonState = (left ? kLeftButtonPressed : 0) | otherButtons;
    device.input.push_back(record);
  }
  void Key() { device.input.push_back(ConsoleInputRecord{}); }

  MemoryConsoleDevice device;
  Application app{device};
  FrameLoop loop{app};
};
