#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace termflag {

// An asciicast v2 recording (the format `asciinema play` reads): a header line with the
// terminal's size at the start, then one event per line: output, or the terminal's new size.
class AsciicastWriter {
 public:
  AsciicastWriter(std::FILE* out, int32_t width, int32_t height);
  void Output(double seconds, const std::string& bytes);
  void Resize(double seconds, int32_t width, int32_t height);

 private:
  std::FILE* out;
};

// The bytes as the body of a JSON string: quotes, backslashes and control characters escaped,
// everything else (UTF-8 included) as it is.
std::string JsonEscape(const std::string& bytes);

}  // namespace termflag
