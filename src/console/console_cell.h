#pragma once

#include <cstdint>

namespace termflag {

// One cell of the screen grid. The layout is the Windows console's CHAR_INFO, so the grid goes to a
// console block write unchanged: 4 bytes, the 8-bit character in byte 0, byte 1 unused (the upper
// half of the console's 16-bit character union), and the attribute word in bytes 2-3.
//
// Attribute bits: foreground 0 blue, 1 green, 2 red, 3 intensity; background likewise in bits 4-7.
struct ConsoleCell {
  char asciiChar;
  char unused;
  uint16_t attributes;
};

static_assert(sizeof(ConsoleCell) == 4, "a cell is a console CHAR_INFO: 4 bytes");

// Whether a cell's byte is printable ASCII, which every console and terminal shows as itself: any
// other byte needs a glyph table, or a stand-in.
constexpr bool IsPrintableAscii(uint8_t byte) {
  return byte >= 0x20 && byte <= 0x7E;
}

}  // namespace termflag
