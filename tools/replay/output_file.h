#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace termflag {

// One output of termflag-replay: a file it opens, or the standard output. A write that fails sets
// only the stream's error flag, and errno is long gone by the time the file is closed, so the
// reason is taken when the tool checks the output after writing to it, and kept.
class OutputFile {
 public:
  // Opens `path` with fopen's `mode`; false, with `error` naming it and why, if it cannot.
  bool Open(const std::string& path, const char* mode, std::string& error);
  void UseStandardOutput();

  // The stream to write to, or null if the output is not in use.
  std::FILE* Stream() const { return stream; }

  // False, with `error` naming the output and why, once a write to it has failed.
  bool Check(std::string& error);

  // Flushes, and closes a file the tool opened; false, with `error`, if anything written was lost.
  bool Close(std::string& error);

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  // Keeps what failed, with `reason` its errno, unless an earlier failure is kept already.
  void Keep(int reason);
  // False, with `error` the failure kept, once there is one.
  bool Report(std::string& error) const;

  std::string name;  // as messages give it: 'path' or standard output
  std::FILE* stream = nullptr;
  std::unique_ptr<std::FILE, Closer> owned;
  std::string failure;  // what the first failure was, empty while there has been none
};

}  // namespace termflag
