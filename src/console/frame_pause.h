#pragma once

#include <cstdint>

namespace termflag {

// The pause between two passes of the interactive loop. A platform's facility beside its console
// device rather than a call of the device seam: the seam is what a screen needs, and the pause is
// what the loop needs, though a terminal has work for its device to do during it.
class FramePause {
 public:
  virtual ~FramePause() = default;

  // Returns once the milliseconds have passed since the call, however many signals arrive
  // meanwhile: a signal never brings the next pass sooner.
  virtual void Wait(int32_t milliseconds) = 0;
};

}  // namespace termflag
