#pragma once

#include "replay/replay_scenarios.h"

namespace termflag {

// One way of bringing a terminal from frame to frame, writing into a file descriptor. Start and
// Finish frame a sequence as a program's start and end would; only Present is what a frame costs.
class FramePresenter {
 public:
  virtual ~FramePresenter() = default;

  // Takes over a fresh terminal of frames.width x frames.height cells behind descriptor, to show
  // these frames (a presenter may look at all of them first, as a program knows its palette).
  virtual void Start(const RecordedFrames& frames, int descriptor) = 0;
  // Writes what shows the frame, with the hidden cursor left where the frame wants it.
  virtual void Present(const RecordedFrame& frame) = 0;
  virtual void Finish() = 0;
};

}  // namespace termflag
