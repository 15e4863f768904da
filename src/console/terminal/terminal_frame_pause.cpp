#include "console/terminal/terminal_frame_pause.h"

#include <errno.h>
#include <time.h>

#include "console/terminal/terminal_device.h"

namespace termflag {

TerminalFramePause::TerminalFramePause(TerminalDevice& device) : device(device) {}

void TerminalFramePause::Wait(int32_t milliseconds) {
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &end);
  end.tv_sec += milliseconds / 1000;
  end.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  if (end.tv_nsec >= 1000000000L) {
    end.tv_sec += 1;
    end.tv_nsec -= 1000000000L;
  }
  // An absolute end: however often the sleep is cut short, it never lasts longer in all.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr) == EINTR) {
    device.RepaintIfResized();
  }
}

}  // namespace termflag
