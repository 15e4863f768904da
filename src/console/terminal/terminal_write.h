#pragma once

#include <cstddef>
#include <cstdint>

namespace termflag {

enum class WriteOutcome {
  kWritten,  // every byte went out
  kFailed,   // write(2) failed for good; error holds errno
  kStalled,  // the descriptor took nothing for the stall time
};

struct WriteResult {
  WriteOutcome outcome = WriteOutcome::kWritten;
  int error = 0;
  size_t written = 0;
};

// Writes all count bytes to fd across short writes and EINTR. On a non-blocking descriptor it waits
// in poll(2) whenever the descriptor is full, and gives up once stallMilliseconds pass in which it
// took nothing. Uses only async-signal-safe calls, so that a signal handler may call it.
WriteResult WriteFully(int fd, const char* bytes, size_t count, int32_t stallMilliseconds);

}  // namespace termflag
