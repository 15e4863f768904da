#pragma once

#include "console/console_device.h"
#include "console/console_event.h"

namespace termflag {

// What hears of a session while it runs, to record it: the console's size when it begins, each
// pass once it has presented, and each input event as the application takes it. The events taken
// after a pass presented, up to the next pass, are that pass's input, as a replay script counts
// it, those of a pause cut short included.
class SessionRecorder {
 public:
  virtual ~SessionRecorder() = default;

  virtual void Begin(ConsoleSize console) = 0;
  virtual void PassPresented() = 0;
  virtual void InputTaken(const ConsoleEvent& event) = 0;
};

}  // namespace termflag
