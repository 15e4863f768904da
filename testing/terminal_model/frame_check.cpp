/*
 * Works out what each cell of a modelled terminal screen should show and returns text for the
 * first mismatch, going row by row from the top. A screen cell belongs to the size notice, the
 * grid or the blank surround, and each kind has its own test. Grid cells are translated from
 * console bytes and attributes to code points and palette indices before they are compared.
 */
#include "testing/terminal_model/frame_check.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "console/ansi/cp437.h"

namespace termflag {

// Console colour (blue 1, green 2, red 4, intensity 8) to palette index, written out by hand rather
// than derived the way the encoder derives it.
static constexpr int32_t kPaletteOf[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Bytes outside printable ASCII go through the code page table, or become a question mark without
// UTF-8.
static char32_t GlyphOf(char ch, bool utf8) {
  const uint8_t byte = static_cast<uint8_t>(ch);
  if (IsPrintableAscii(byte)) {
    return byte;
  }
  return utf8 ? Cp437CodePoint(byte) : U'?';
}

static std::string Describe(const TerminalModelCell& cell) {
  std::ostringstream text;
  text << "U+" << std::hex << static_cast<uint32_t>(cell.codePoint) << std::dec << " in "
       << cell.ShownForeground() << " on " << cell.ShownBackground()
       << ((cell.attributes & kModelReverse) ? " reversed" : "");
  return text.str();
}

static bool ShowsCell(const TerminalModelCell& shown, char32_t glyph, int32_t foreground,
                      int32_t background, const FrameCheck& check) {
  if (shown.Shows(glyph, foreground, background)) {
    return true;
  }
  // -1 is the default background; only a blank wanted on black may have it, so a visible glyph
  // must still match exactly.
  return check.blackMayReadAsDefault && glyph == U' ' && background == 0 &&
         shown.Shows(glyph, foreground, -1);
}

std::string FirstFrameDifference(const TerminalModel& screen, const ConsoleCell* cells,
                                 int32_t width, int32_t height, const FrameCheck& check) {
  const bool tooSmall = width > screen.width || height > screen.height;
  char notice[128];
  // The result bounds the reads of notice below, so a negative one becomes 0 and one beyond the
  // buffer becomes 128.
  const int32_t noticeLength = std::clamp(
      check.sizeNotice(notice, sizeof notice, width, height, screen.width, screen.height), 0,
      static_cast<int32_t>(sizeof notice));
  const int32_t visibleColumns = std::min(width, screen.width);
  // Described only once a cell differs: the check runs over every cell of long frame sequences.
  for (int32_t y = 0; y < screen.height; ++y) {
    for (int32_t x = 0; x < screen.width; ++x) {
      const TerminalModelCell& shown = screen.At(x, y);
      // With an 80 by 25 grid on a 100 by 20 screen, the notice takes columns 0 to 79 of row 19,
      // and columns 80 to 99 there must be blank on black.
      const bool noticeCell = tooSmall && y == screen.height - 1 && x < visibleColumns;
      const bool gridCell = !noticeCell && x < width && y < height;
      const char32_t noticeGlyph = x < noticeLength ? GlyphOf(notice[x], check.utf8) : U' ';
      bool same;
      if (noticeCell) {
        same = shown.codePoint == noticeGlyph && (shown.attributes & kModelReverse) &&
               shown.foreground == -1 && shown.background == -1;
      } else if (gridCell) {
        const ConsoleCell& cell = cells[static_cast<size_t>(y) * width + x];
        const uint16_t attributes = cell.attributes & 0xFF;
        // The low four bits give the foreground and the next four the background: attribute 0x1E
        // wants palette 11 on 4.
        same = ShowsCell(shown, GlyphOf(cell.asciiChar, check.utf8), kPaletteOf[attributes & 0xF],
                         kPaletteOf[attributes >> 4], check);
      } else {
        same = ShowsCell(shown, U' ', 0, 0, check);
      }
      if (same) {
        continue;
      }
      std::ostringstream difference;
      difference << "cell (" << x << ", " << y << ") shows " << Describe(shown) << ", wanted ";
      if (noticeCell) {
        difference << "notice glyph U+" << std::hex << static_cast<uint32_t>(noticeGlyph)
                   << " reversed in the default colours";
      } else if (gridCell) {
        const ConsoleCell& cell = cells[static_cast<size_t>(y) * width + x];
        difference << "byte " << static_cast<int>(static_cast<uint8_t>(cell.asciiChar))
                   << " in attribute " << (cell.attributes & 0xFF);
      } else {
        difference << "a blank on black";
      }
      return difference.str();
    }
  }
  return "";
}

}  // namespace termflag
