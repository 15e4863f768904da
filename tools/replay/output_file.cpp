#include "output_file.h"

#include <cerrno>
#include <cstring>

namespace termflag {

bool OutputFile::Open(const std::string& path, const char* mode, std::string& error) {
  name = "'" + path + "'";
  owned.reset(std::fopen(path.c_str(), mode));
  stream = owned.get();
  return stream != nullptr || Fail(errno, error);
}

void OutputFile::UseStandardOutput() {
  name = "standard output";
  stream = stdout;
}

bool OutputFile::Check(std::string& error) {
  if (stream != nullptr && failure == 0 && std::ferror(stream) != 0) {
    return Fail(errno, error);
  }
  return failure == 0 || Fail(failure, error);
}

bool OutputFile::Close(std::string& error) {
  if (stream == nullptr) {
    return true;
  }
  if (!Check(error)) {
    return false;
  }
  const bool flushed = std::fflush(stream) == 0;
  const int flushError = errno;
  const bool closed = owned == nullptr || std::fclose(owned.release()) == 0;
  const int closeError = errno;
  stream = nullptr;
  if (!flushed) {
    return Fail(flushError, error);
  }
  return closed || Fail(closeError, error);
}

bool OutputFile::Fail(int reason, std::string& error) {
  // A stream can fail without a system error behind it (none is left in errno): say so plainly.
  failure = reason != 0 ? reason : EIO;
  error = "cannot write " + name + ": " + std::strerror(failure);
  return false;
}

}  // namespace termflag
