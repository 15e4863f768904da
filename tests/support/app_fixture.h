#pragma once

#include <cstdint>
#include <string>

#include "app/application.h"
#include "app/screen_layout.h"
#include "console/console_event.h"
#include "console/console_screen.h"
#include "console/memory_console_device.h"

namespace termflag {

// The whole application on a memory device of the console's size, set up and ready for its first
// pass.
struct AppFixture {
  explicit AppFixture(ConsoleSize console = kReferenceGrid) : device(console) {}

  // One pass as the headless users run it: the pass, then the input waiting after it presented.
  void Pass() {
    app.RunPass();
    app.TakeInput();
  }

  // The row of the grid as text, from `column` on, `length` characters.
  std::string Text(int column, int row, int length) const {
    std::string text;
    for (int i = 0; i < length; ++i) {
      text += Char(column + i, row);
    }
    return text;
  }
  char Char(int column, int row) const { return app.Screen().CellAt(column, row).asciiChar; }
  uint16_t Attribute(int column, int row) const {
    return app.Screen().CellAt(column, row).attributes;
  }

  // Queues a mouse record for the next presentation.
  void Mouse(int x, int y, bool left, uint32_t otherButtons = 0) {
    device.input.push_back(MouseEvent(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                      (left ? kLeftButton : 0) | otherButtons));
  }
  void Key(char key = 0) { device.input.push_back(KeyEvent(key)); }
  // Queues the console's change to that size for the next presentation.
  void Resize(int width, int height) { device.input.push_back(ResizeEvent(width, height)); }

  MemoryConsoleDevice device;
  Application app{device};
};

}  // namespace termflag
