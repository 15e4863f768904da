/*
 * Prints a frame as text in two passes over the same row-major cells, characters first and
 * attributes second, and the particles' positions as numbers. A row is gathered in one string,
 * reused from row to row, and written whole.
 */
#include "replay/frame_dump.h"

#include <cinttypes>
#include <string>

#include "physics/physics_world.h"

namespace termflag {

void WriteFrameDump(std::FILE* out, int64_t pass, const ConsoleCell* cells, int32_t width,
                    int32_t height) {
  std::fprintf(out, "frame %" PRId64 "\n", pass);
  std::string line;
  for (int32_t row = 0; row < height; ++row) {
    line.clear();
    for (int32_t column = 0; column < width; ++column) {
      const unsigned char ch = static_cast<unsigned char>(cells[row * width + column].asciiChar);
      line += IsPrintableAscii(ch) ? static_cast<char>(ch) : '?';
    }
    line += '\n';
    std::fputs(line.c_str(), out);
  }
  static const char kHexDigits[] = "0123456789abcdef";
  for (int32_t row = 0; row < height; ++row) {
    line.clear();
    for (int32_t column = 0; column < width; ++column) {
      // The mask leaves two four-bit halves, each a valid index into the sixteen digits: 0x1f
      // gives "1f".
      const unsigned attribute = cells[row * width + column].attributes & 0xffu;
      line += kHexDigits[attribute >> 4];
      line += kHexDigits[attribute & 0xfu];
    }
    line += '\n';
    std::fputs(line.c_str(), out);
  }
}

void WriteParticleDump(std::FILE* out, const PhysicsWorld& world) {
  std::fprintf(out, "particles %d\n", world.ParticleCount());
  for (int32_t i = 0; i < world.ParticleCount(); ++i) {
    const Vector4& p = world.ParticleAt(i).position;
    // Seventeen significant digits tell any two different doubles apart, so dumps can be compared
    // as text.
    std::fprintf(out, "%.17g %.17g %.17g %.17g\n", p.x, p.y, p.z, p.w);
  }
}

}  // namespace termflag
