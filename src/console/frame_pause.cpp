#include "console/frame_pause.h"

#include <algorithm>
#include <limits>

namespace termflag {

// Whole milliseconds, rounded up: the pause never ends before `end`.
bool FramePause::WaitUntil(Clock::time_point end) {
  const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
  if (remaining.count() > 0) {
    Wait(static_cast<int32_t>(std::min<std::chrono::milliseconds::rep>(
        remaining.count(), std::numeric_limits<int32_t>::max())));
  }
  return true;
}

}  // namespace termflag
