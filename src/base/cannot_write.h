#pragma once

#include <cerrno>
#include <cstring>
#include <string>

namespace termflag {

// What a program of the project says when a write to an output failed, from the errno the failure
// left: "cannot write standard output: No space left on device". A C stream can fail without a
// system error behind it (errno 0): that is told as an input/output error.
inline std::string CannotWrite(const std::string& output, int reason) {
  return "cannot write " + output + ": " + std::strerror(reason != 0 ? reason : EIO);
}

}  // namespace termflag
