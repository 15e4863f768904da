#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/screen_layout.h"
#include "console/console_cell.h"
#include "console/console_event.h"
#include "console/console_screen.h"
#include "console/key_names.h"
#include "console/memory_console_device.h"

namespace termflag {

// Whether two presented grids are the same, cell for cell.
inline bool SameGrid(const std::vector<ConsoleCell>& a, const std::vector<ConsoleCell>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].asciiChar != b[i].asciiChar || a[i].attributes != b[i].attributes) {
      return false;
    }
  }
  return true;
}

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
  // Queues the keys of those names (console/key_names.h), in order.
  void Press(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      termflag::Key key;
      if (ParseKeyName(name, key)) {
        device.input.push_back(KeyEvent(key));
      } else {
        ADD_FAILURE() << "no key is named " << name;
      }
    }
  }
  // Queues the console's change to that size for the next presentation.
  void Resize(int width, int height) { device.input.push_back(ResizeEvent(width, height)); }

  MemoryConsoleDevice device;
  Application app{device};
};

}  // namespace termflag
