#pragma once

#include <cstdint>

namespace termflag {

// A cell as the terminal shows it, in 32 bits: the glyph's byte in bits 0-7, the console attribute
// in bits 8-15 (foreground 8-11, background 12-15), bit 16 for a cell of the size notice, which is
// drawn in reverse video of the terminal's default colours and so has no attribute, and bit 17 for
// kErasedToDefault. A blank keeps only its background, since that is all it shows, so that cells
// that look alike have equal keys.
using CellKey = uint32_t;

constexpr CellKey kNoticeBit = 1u << 16;
constexpr uint8_t kBlankGlyph = ' ';

// A cell as an erase leaves it on a terminal without back-colour erase: a blank in the terminal's
// default colours, which no cell of a grid or of the size notice is, so that it is always written
// over.
constexpr CellKey kErasedToDefault = kBlankGlyph | 1u << 17;

constexpr uint8_t GlyphOf(CellKey key) {
  return static_cast<uint8_t>(key & 0xFFu);
}
constexpr int32_t ForegroundOf(CellKey key) {
  return static_cast<int32_t>((key >> 8) & 0xFu);
}
constexpr int32_t BackgroundOf(CellKey key) {
  return static_cast<int32_t>((key >> 12) & 0xFu);
}
constexpr bool IsNotice(CellKey key) {
  return (key & kNoticeBit) != 0;
}
constexpr bool IsBlank(CellKey key) {
  return GlyphOf(key) == kBlankGlyph && !IsNotice(key);
}

// A grid cell's key: the glyph the terminal is sent for its byte, and the low 8 bits of its
// attribute, the colours (the higher bits are not colour).
constexpr CellKey GridCellKey(uint8_t glyph, uint16_t attributes) {
  const uint32_t colours = attributes & (glyph == kBlankGlyph ? 0xF0u : 0xFFu);
  return glyph | colours << 8;
}

constexpr CellKey NoticeCellKey(uint8_t glyph) {
  return glyph | kNoticeBit;
}

}  // namespace termflag
