/*
 * Wraps a C stream so that its first failure is kept as a message and reported by later checks.
 * The name is set before the stream is used, because that message is built from it.
 */
#include "output_file.h"

#include <cerrno>

#include "base/cannot_write.h"

namespace termflag {

bool OutputFile::Open(const std::string& path, const char* mode, std::string& error) {
  name = "'" + path + "'";
  owned.reset(std::fopen(path.c_str(), mode));
  stream = owned.get();
  if (stream == nullptr) {
    Keep(errno);
  }
  return Report(error);
}

void OutputFile::UseStandardOutput() {
  name = "standard output";
  stream = stdout;
}

bool OutputFile::Check(std::string& error) {
  if (stream != nullptr && std::ferror(stream) != 0) {
    Keep(errno);
  }
  return Report(error);
}

bool OutputFile::Close(std::string& error) {
  if (stream == nullptr) {
    return true;
  }
  if (!Check(error)) {
    return false;
  }
  if (std::fflush(stream) != 0) {
    Keep(errno);
  }
  // Releasing first keeps the unique_ptr from closing the file again. The standard output is not
  // owned, so it is only flushed.
  if (owned != nullptr && std::fclose(owned.release()) != 0) {
    Keep(errno);
  }
  stream = nullptr;
  return Report(error);
}

void OutputFile::Keep(int reason) {
  if (failure.empty()) {
    failure = CannotWrite(name, reason);
  }
}

bool OutputFile::Report(std::string& error) const {
  if (failure.empty()) {
    return true;
  }
  error = failure;
  return false;
}

}  // namespace termflag
