/*
 * Sends a buffer through repeated write(2) calls, each resuming after the bytes already taken,
 * with the stall time counted from the last progress.
 */
#include "console/terminal/terminal_write.h"

#include <errno.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace termflag {

// The monotonic clock keeps a change of the system time from stretching or shortening a stall.
static int64_t MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

WriteResult WriteFully(int fd, const char* bytes, size_t count, int32_t stallMilliseconds) {
  WriteResult result;
  int64_t lastProgress = MonotonicMilliseconds();
  while (result.written < count) {
    const ssize_t written = write(fd, bytes + result.written, count - result.written);
    if (written > 0) {
      result.written += static_cast<size_t>(written);
      lastProgress = MonotonicMilliseconds();
      continue;
    }
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      result.outcome = WriteOutcome::kFailed;
      result.error = errno;
      return result;
    }
    const int64_t waited = MonotonicMilliseconds() - lastProgress;
    if (waited >= stallMilliseconds) {
      result.outcome = WriteOutcome::kStalled;
      return result;
    }
    pollfd descriptor{fd, POLLOUT, 0};
    // Whatever ends the wait, the loop tries write again; with a limit of 500 and 200 already
    // waited, the timeout is 300.
    poll(&descriptor, 1, static_cast<int>(stallMilliseconds - waited));
  }
  return result;
}

}  // namespace termflag
