#pragma once

#include <chrono>
#include <cstdint>

namespace termflag {

// The pause between two passes of the interactive loop. A platform's facility beside its console
// device rather than a call of the device seam: the seam is what a screen needs, and the pause is
// what the loop needs, though a terminal has work for its device to do during it.
class FramePause {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~FramePause() = default;

  // Returns once the milliseconds have passed since the call, however many signals arrive
  // meanwhile: a signal never brings the next pass sooner.
  virtual void Wait(int32_t milliseconds) = 0;

  // Returns true once `end` has come, however many signals arrive meanwhile. A pause that hears
  // of the console's changes returns false before then, as soon as the console may have changed
  // size or may show something else than the last frame (a terminal continued after a stop): the
  // loop then takes the input, which brings a new size, shows the frame again and waits on for the
  // same end. This one cannot tell, and waits through what remains of the time.
  virtual bool WaitUntil(Clock::time_point end);
};

}  // namespace termflag
