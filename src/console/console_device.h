#pragma once

#include <cstdint>
#include <vector>

#include "console/console_event.h"
#include "console/grid_view.h"

namespace termflag {

// A console's size, or a grid's, in cells.
struct ConsoleSize {
  int32_t width = 0;
  int32_t height = 0;
};

// The platform seam: what a screen needs of any console, in three calls. A backend that cannot do
// something carries on without reporting it; it translates, and never decides what the program
// does. Only the entry routine picks a device.
class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  // Makes the console a screen: mouse events reported, the cursor hidden, and, where the program
  // sizes the console (a Windows console has a buffer and a window), `preferred` cells or as many
  // as fit. Returns the console's size in cells now, which the screen takes for its grid; a
  // console that cannot tell returns `preferred`. A later change of size reaches the program as a
  // resize event.
  virtual ConsoleSize Open(ConsoleSize preferred) = 0;
  // Shows the whole grid at the console's top-left in one piece, and leaves the hidden cursor
  // where the grid says; where the grid asks for a repaint, every cell of it, whatever the console
  // is taken to show already.
  virtual void Present(const GridView& grid) = 0;
  // Appends to events every input event waiting now, oldest first. Never waits: events that
  // arrive while it reads are handed over by the next call.
  virtual void TakeInput(std::vector<ConsoleEvent>& events) = 0;
};

}  // namespace termflag
