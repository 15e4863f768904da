#include "byte_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace termflag {

// Larger than any frame a presenter can write for a 100 x 60 grid, so that a write never blocks
// for want of a reader.
static constexpr int kCapacity = 1 << 18;

BytePipe::BytePipe() {
  int descriptors[2];
  if (pipe(descriptors) != 0) {
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  readDescriptor = descriptors[0];
  writeDescriptor = descriptors[1];
  if (fcntl(writeDescriptor, F_SETPIPE_SZ, kCapacity) < kCapacity ||
      fcntl(readDescriptor, F_SETFL, O_NONBLOCK) != 0) {
    const std::string error = std::strerror(errno);
    close(readDescriptor);
    close(writeDescriptor);
    throw std::runtime_error("cannot set up the pipe: " + error);
  }
}

BytePipe::~BytePipe() {
  close(readDescriptor);
  close(writeDescriptor);
}

void BytePipe::Drain(std::string& out) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t count = read(readDescriptor, buffer, sizeof buffer);
    if (count > 0) {
      out.append(buffer, static_cast<size_t>(count));
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

}  // namespace termflag
