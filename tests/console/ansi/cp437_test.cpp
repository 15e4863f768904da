/*
 * Checks the table from CP437 bytes to Unicode in both its forms, the code point and the UTF-8
 * bytes, by decoding the bytes again and comparing, then pins chosen entries to known characters.
 */
#include "console/ansi/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace termflag {

// Returns 0xFFFFFFFF, which is no code point, for a wrong lead or continuation byte or another
// length. E2 98 BA gives 0x2000 + 0x600 + 0x3A, U+263A. Overlong forms are decoded too, so the
// caller compares the length separately.
static char32_t DecodeUtf8(const Utf8Glyph& glyph) {
  const auto byte = [&](int i) { return static_cast<uint8_t>(glyph.bytes[i]); };
  switch (glyph.length) {
    case 1:
      return byte(0) < 0x80 ? byte(0) : 0xFFFFFFFF;
    case 2:
      return (byte(0) & 0xE0) == 0xC0 && (byte(1) & 0xC0) == 0x80
                 ? ((byte(0) & 0x1F) << 6 | (byte(1) & 0x3F))
                 : 0xFFFFFFFF;
    case 3:
      return (byte(0) & 0xF0) == 0xE0 && (byte(1) & 0xC0) == 0x80 && (byte(2) & 0xC0) == 0x80
                 ? ((byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F))
                 : 0xFFFFFFFF;
    default:
      return 0xFFFFFFFF;
  }
}

TEST(Cp437, EveryGlyphIsShortestUtf8OfItsCodePointAndNoneIsAControl) {
  std::set<char32_t> seen;
  for (int32_t byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const char32_t codePoint = Cp437CodePoint(static_cast<uint8_t>(byte));
    const Utf8Glyph& glyph = Cp437Glyph(static_cast<uint8_t>(byte));
    EXPECT_EQ(DecodeUtf8(glyph), codePoint);
    EXPECT_EQ(glyph.length, codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : 3);
    EXPECT_FALSE(codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0));
    // Byte 0 shows as a space, as byte 32 does, so it is left out of the uniqueness check. Byte
    // 0xFF is U+00A0, a different code point, and counts.
    if (byte != 0) {
      EXPECT_TRUE(seen.insert(codePoint).second) << "two bytes share a glyph";
    }
  }
}

TEST(Cp437, MapsPrintableAsciiToItselfAndTheRestToTheirGlyphs) {
  for (int32_t byte = 32; byte <= 126; ++byte) {
    EXPECT_EQ(Cp437CodePoint(static_cast<uint8_t>(byte)), static_cast<char32_t>(byte));
  }
  const std::pair<uint8_t, char32_t> glyphs[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x0A, U'\u25D9'}, {0x1B, U'\u2190'},
      {0x1F, U'\u25BC'}, {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9B, U'\u00A2'},
      {0x9F, U'\u0192'}, {0xB3, U'\u2502'}, {0xC5, U'\u253C'}, {0xDB, U'\u2588'},
      {0xE0, U'\u03B1'}, {0xF9, U'\u2219'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& [byte, codePoint] : glyphs) {
    EXPECT_EQ(Cp437CodePoint(byte), codePoint) << static_cast<int>(byte);
  }
}

}  // namespace termflag
