#pragma once

#include <cstdint>
#include <string>

namespace termflag {

// A code page 437 glyph as UTF-8: every code point of the table lies below U+10000, so three bytes
// are always enough.
struct Utf8Glyph {
  char bytes[3];
  uint8_t length;
};

// The code point that code page 437 shows for a byte. The C0 range and 0x7F get their graphic
// glyphs (0x01 is U+263A, 0x7F is U+2302); 0x00 shows as a space, so that no byte maps to a control
// character.
char32_t Cp437CodePoint(uint8_t byte);

// The same glyph encoded as UTF-8.
const Utf8Glyph& Cp437Glyph(uint8_t byte);

// What a UTF-8 terminal is sent for a cell's byte: printable ASCII as itself (code page 437 agrees
// with ASCII there), any other byte as its code page 437 glyph.
int32_t GlyphByteCount(uint8_t byte);
void AppendGlyphBytes(std::string& out, uint8_t byte);

}  // namespace termflag
