/*
 * Writes each event straight to a stream that the writer never closes. Constructing the writer
 * puts out the header, so that comes before any event, and Output sends its bytes through
 * JsonEscape so that a line break inside them cannot split the event's line.
 */
#include "replay/asciicast_writer.h"

namespace termflag {

AsciicastWriter::AsciicastWriter(std::FILE* file, int32_t width, int32_t height) : out(file) {
  std::fprintf(out, "{\"version\": 2, \"width\": %d, \"height\": %d}\n", width, height);
}

void AsciicastWriter::Output(double seconds, const std::string& bytes) {
  std::fprintf(out, "[%.3f, \"o\", \"%s\"]\n", seconds, JsonEscape(bytes).c_str());
}

void AsciicastWriter::Resize(double seconds, int32_t width, int32_t height) {
  std::fprintf(out, "[%.3f, \"r\", \"%dx%d\"]\n", seconds, width, height);
}

std::string JsonEscape(const std::string& bytes) {
  std::string escaped;
  escaped.reserve(bytes.size() + bytes.size() / 4);
  for (const char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      escaped += '\\';
      escaped += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      char unit[8];
      std::snprintf(unit, sizeof unit, "\\u%04x", byte);
      escaped += unit;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace termflag
