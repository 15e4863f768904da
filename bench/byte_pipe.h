#pragma once

#include <string>

namespace termflag {

// A pipe that a presenter writes its frames into and the benchmark drains between frames, so that
// every presenter pays for the same write(2) into the same kind of file and nothing ever waits for
// a reader.
class BytePipe {
 public:
  BytePipe();
  ~BytePipe();
  BytePipe(const BytePipe&) = delete;
  BytePipe& operator=(const BytePipe&) = delete;

  // Appends to out everything written since the last drain.
  void Drain(std::string& out);

  int writeDescriptor = -1;

 private:
  int readDescriptor = -1;
};

}  // namespace termflag
