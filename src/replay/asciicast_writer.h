#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace termflag {

// An asciicast v2 recording (the format `asciinema play` reads): a header line, then one output
// event per line.
class AsciicastWriter {
 public:
  AsciicastWriter(std::FILE* out, int32_t width, int32_t height);
  void Output(double seconds, const std::string& bytes);

 private:
  std::FILE* out;
};

// The bytes as the body of a JSON string: quotes, backslashes and control characters escaped,
// everything else (UTF-8 included) as it is.
std::string JsonEscape(const std::string& bytes);

}  // namespace termflag
