#pragma once

#include <cstdint>
#include <vector>

#include "console/console_event.h"
#include "console/grid_view.h"

namespace termflag {

// The platform seam: what a screen needs of any console, in three calls. A backend that cannot do
// something carries on without reporting it; it translates, and never decides what the program
// does. Only the entry routine picks a device.
class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  // Makes the console a screen of width x height cells: its buffer and window that size where it
  // has them, mouse events reported, the cursor hidden.
  virtual void Open(int32_t width, int32_t height) = 0;
  // Shows the whole grid at the console's top-left in one piece, and leaves the hidden cursor
  // where the grid says.
  virtual void Present(const GridView& grid) = 0;
  // Appends to events every input event waiting now, oldest first. Never waits: events that
  // arrive while it reads are handed over by the next call.
  virtual void TakeInput(std::vector<ConsoleEvent>& events) = 0;
};

}  // namespace termflag
