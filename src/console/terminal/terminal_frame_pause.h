#pragma once

#include <cstdint>

#include "console/frame_pause.h"

namespace termflag {

class TerminalDevice;

// The pause on a POSIX terminal: it sleeps on the monotonic clock until the pause's end, however
// often a signal cuts the sleep short (a window being dragged to a new size sends a hundred
// SIGWINCH a second). WaitUntil ends early once the device says the window changed, so that the
// loop shows the frame at the window's new size at once; the passes keep their pace.
class TerminalFramePause : public FramePause {
 public:
  explicit TerminalFramePause(TerminalDevice& device);

  void Wait(int32_t milliseconds) override;
  bool WaitUntil(Clock::time_point end) override;

 private:
  TerminalDevice& device;
};

}  // namespace termflag
