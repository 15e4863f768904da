#include "write_frame.h"

#include <cstring>
#include <stdexcept>

#include "console/terminal/terminal_write.h"

namespace termflag {

// A drained pipe never fills up during one frame, so a stall is an error like any other.
static constexpr int32_t kStallMilliseconds = 1000;

void WriteFrame(int descriptor, const std::string& bytes) {
  const WriteResult result = WriteFully(descriptor, bytes.data(), bytes.size(), kStallMilliseconds);
  if (result.outcome != WriteOutcome::kWritten) {
    throw std::runtime_error(std::string("cannot write a frame: ") +
                             (result.outcome == WriteOutcome::kStalled
                                  ? "the pipe took nothing"
                                  : std::strerror(result.error)));
  }
}

}  // namespace termflag
