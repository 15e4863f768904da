/*
 * Checks the pen that turns cell keys into colour escape sequences, sending just what moves the
 * terminal from its present colours to the next cell's. A table of cases pins the exact bytes for
 * known starting pens. A long random walk plays the bytes on a terminal model instead, and so
 * catches a pen whose own record drifts from what the terminal shows. Both rely on Take appending
 * to the output and updating the pen in the same call.
 */
#include "console/ansi/sgr_pen.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testing/terminal_model/terminal_model.h"

namespace termflag {

namespace {

// Console colour (blue 1, green 2, red 4, intensity 8) to palette index, written out by hand.
constexpr int32_t kPaletteOf[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

struct PenCase {
  const char* name;
  // Empty leaves the pen as new, with the terminal's colours unknown.
  std::vector<CellKey> before;  // keys the pen took first
  CellKey key;
  const char* bytes;
};

}  // namespace

TEST(SgrPen, SendsOnlyTheParametersThatChange) {
  const CellKey whiteOnBlack = GridCellKey('a', 0x0F);
  const CellKey yellowOnBlue = GridCellKey('a', 0x1E);
  // 0x1E is background 1 and foreground 14. Background 1 is palette 4, sent as 40 + 4 = 44;
  // foreground 14 is palette 11, a bright colour, sent as 90 + 3 = 93.
  const PenCase cases[] = {
      {"an unknown pen is reset first", {}, whiteOnBlack, "\x1b[0;97;40m"},
      {"an unknown pen and a blank: no foreground", {}, GridCellKey(' ', 0x1F), "\x1b[0;44m"},
      {"the same colours send nothing", {whiteOnBlack}, GridCellKey('b', 0x0F), ""},
      {"a blank on the same background sends nothing", {yellowOnBlue}, GridCellKey(' ', 0x1A), ""},
      {"only the foreground", {whiteOnBlack}, GridCellKey('a', 0x0E), "\x1b[93m"},
      {"only the background", {whiteOnBlack}, GridCellKey('a', 0x4F), "\x1b[41m"},
      {"both", {whiteOnBlack}, yellowOnBlue, "\x1b[93;44m"},
      {"the notice's reverse video", {whiteOnBlack}, NoticeCellKey('n'), "\x1b[0;7m"},
      {"after the notice, a reset first", {NoticeCellKey('n')}, whiteOnBlack, "\x1b[0;97;40m"},
      {"the notice again sends nothing", {NoticeCellKey('n')}, NoticeCellKey(' '), ""},
  };
  for (const PenCase& c : cases) {
    SCOPED_TRACE(c.name);
    SgrPen pen;
    std::string out;
    for (CellKey key : c.before) {
      pen.Take(key, out);
    }
    // Drops the bytes of the earlier keys, so that out holds only those of the key under test.
    out.clear();
    EXPECT_EQ(pen.Take(c.key, out), *c.bytes != '\0');
    EXPECT_EQ(out, c.bytes);
  }
}

TEST(SgrPen, ClearLeavesTheDefaultForegroundOnBlack) {
  SgrPen pen;
  std::string out;
  pen.Clear(out);
  EXPECT_EQ(out, "\x1b[0;40m");
  // Clear sends no foreground, which a blank does not need; the letter would still need its own.
  EXPECT_TRUE(pen.Shows(GridCellKey(' ', 0x0C)));
  EXPECT_FALSE(pen.Shows(GridCellKey('a', 0x0C)));
}

// Random keys taken one after another, played on the terminal model: after each, the model's pen
// writes the key's colours (a blank's foreground aside), the pen says it shows the key, taking it
// again sends nothing, and After foretold the pen exactly.
TEST(SgrPen, EveryTakeLeavesTheTerminalInTheKeysColours) {
  std::mt19937 random(7);
  std::vector<CellKey> keys;
  for (uint16_t attributes : {0x00, 0x0F, 0x07, 0x1E, 0x4F, 0xF0, 0x88}) {
    keys.push_back(GridCellKey('x', attributes));
    keys.push_back(GridCellKey(kBlankGlyph, attributes));
  }
  keys.push_back(NoticeCellKey('n'));
  TerminalModel model(4, 1);
  SgrPen pen;
  for (int32_t step = 0; step < 2000; ++step) {
    const CellKey key = keys[random() % keys.size()];
    SCOPED_TRACE(testing::Message() << "step " << step << " key " << std::hex << key);
    // Foretold before Take changes the pen; the loop at the end compares both pens through what
    // they show for each key.
    const SgrPen foretold = pen.After(key);
    std::string out;
    pen.Take(key, out);
    model.Feed(out);
    ASSERT_TRUE(model.errors.empty()) << model.errors.front();
    if (IsNotice(key)) {
      EXPECT_EQ(model.pen.attributes, kModelReverse);
      EXPECT_EQ(model.pen.foreground, -1);
      EXPECT_EQ(model.pen.background, -1);
    } else {
      EXPECT_EQ(model.pen.attributes, 0);
      EXPECT_EQ(model.pen.background, kPaletteOf[BackgroundOf(key)]);
      if (!IsBlank(key)) {
        EXPECT_EQ(model.pen.foreground, kPaletteOf[ForegroundOf(key)]);
      }
    }
    EXPECT_TRUE(pen.Shows(key));
    out.clear();
    EXPECT_FALSE(pen.Take(key, out));
    for (CellKey other : keys) {
      ASSERT_EQ(foretold.Shows(other), pen.Shows(other)) << std::hex << other;
    }
  }
}

}  // namespace termflag
