#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace termflag {

// Everything a C stream holds from its start, as text; the stream is left at its end.
inline std::string StreamText(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    text.append(chunk, n);
  }
  return text;
}

// The whole of a file, as bytes; empty where it cannot be read.
inline std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What `write` writes to a C stream, as text. The stream is a temporary file, which every C
// library offers (an in-memory stream is POSIX only), opened in binary mode, so that the bytes
// come back as written on Windows too.
template <typename Write>
std::string WrittenText(Write write) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) {
    ADD_FAILURE() << "no temporary file";
    return {};
  }
  write(file);
  std::string text = StreamText(file);
  std::fclose(file);
  return text;
}

}  // namespace termflag
