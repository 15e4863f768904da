#include "console/terminal/terminal_frame_pause.h"

#include <errno.h>
#include <time.h>

#include "console/terminal/terminal_device.h"

namespace termflag {

namespace {

constexpr long kNanosecondsPerSecond = 1000000000L;

// The monotonic clock's reading that many nanoseconds from now.
timespec MonotonicFromNow(int64_t nanoseconds) {
  timespec at{};
  clock_gettime(CLOCK_MONOTONIC, &at);
  at.tv_sec += static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
  at.tv_nsec += static_cast<long>(nanoseconds % kNanosecondsPerSecond);
  if (at.tv_nsec >= kNanosecondsPerSecond) {
    at.tv_sec += 1;
    at.tv_nsec -= kNanosecondsPerSecond;
  } else if (at.tv_nsec < 0) {
    at.tv_sec -= 1;
    at.tv_nsec += kNanosecondsPerSecond;
  }
  return at;
}

// An absolute end: however often the sleep is cut short, it never lasts longer in all. Returns
// false, before the end, when the device's window has changed and stopOnChange is set.
bool SleepUntil(const timespec& end, TerminalDevice* stopOnChange) {
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr) == EINTR) {
    if (stopOnChange != nullptr && stopOnChange->WindowChanged()) {
      return false;
    }
  }
  return true;
}

}  // namespace

TerminalFramePause::TerminalFramePause(TerminalDevice& device) : device(device) {}

void TerminalFramePause::Wait(int32_t milliseconds) {
  SleepUntil(MonotonicFromNow(int64_t{milliseconds} * 1000000), nullptr);
}

// A change that came before the pause began (during the pass's presentation, which holds the
// signals back) ends it at once as well.
bool TerminalFramePause::WaitUntil(Clock::time_point end) {
  if (device.WindowChanged()) {
    return false;
  }
  const auto remaining = std::chrono::duration_cast<std::chrono::nanoseconds>(end - Clock::now());
  return SleepUntil(MonotonicFromNow(remaining.count()), &device);
}

}  // namespace termflag
