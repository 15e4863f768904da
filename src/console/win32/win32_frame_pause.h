#pragma once

#include <cstdint>

#include "console/frame_pause.h"

namespace termflag {

// The pause on Windows: Sleep, which no signal cuts short. A resize of the console window needs no
// repaint during it, since the console keeps its buffer.
class Win32FramePause : public FramePause {
 public:
  void Wait(int32_t milliseconds) override;
};

}  // namespace termflag
