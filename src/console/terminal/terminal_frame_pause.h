#pragma once

#include <cstdint>

#include "console/frame_pause.h"

namespace termflag {

class TerminalDevice;

// The pause on a POSIX terminal: it sleeps on the monotonic clock until the pause's end, and when a
// signal wakes it early (a window being dragged to a new size sends a hundred SIGWINCH a second),
// it has the device show the last frame again at the window's new size, then sleeps on for what
// remains. A resize shows at once; the passes keep their pace.
class TerminalFramePause : public FramePause {
 public:
  explicit TerminalFramePause(TerminalDevice& device);

  // Throws TermflagError when a repaint finds the terminal gone.
  void Wait(int32_t milliseconds) override;

 private:
  TerminalDevice& device;
};

}  // namespace termflag
