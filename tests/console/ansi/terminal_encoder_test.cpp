#include "console/ansi/terminal_encoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "testing/terminal_model/frame_check.h"
#include "testing/terminal_model/terminal_model.h"

namespace termflag {

static constexpr char kBegin[] = "\x1b[?2026h";
static constexpr char kEnd[] = "\x1b[?2026l";

struct Grid {
  int32_t width;
  int32_t height;
  std::vector<ConsoleCell> cells;

  Grid(int32_t width, int32_t height, char ch = ' ', uint16_t attributes = 15)
      : width(width), height(height), cells(static_cast<size_t>(width) * height) {
    for (ConsoleCell& cell : cells) {
      cell = ConsoleCell{ch, 0, attributes};
    }
  }

  ConsoleCell& At(int32_t x, int32_t y) { return cells[static_cast<size_t>(y) * width + x]; }
  const ConsoleCell& At(int32_t x, int32_t y) const {
    return cells[static_cast<size_t>(y) * width + x];
  }

  void Text(int32_t x, int32_t y, const std::string& text, uint16_t attributes) {
    for (char c : text) {
      At(x++, y) = ConsoleCell{c, 0, attributes};
    }
  }
};

// The size notice's text is its user's.
static int32_t TestNotice(char* text, int32_t capacity, int32_t width, int32_t height,
                          int32_t terminalWidth, int32_t terminalHeight) {
  return std::snprintf(text, static_cast<size_t>(capacity), "grid %dx%d > window %dx%d", width,
                       height, terminalWidth, terminalHeight);
}

static std::string Notice(int32_t width, int32_t height, int32_t terminalWidth,
                          int32_t terminalHeight) {
  char text[128];
  TestNotice(text, sizeof text, width, height, terminalWidth, terminalHeight);
  return text;
}

// The screen shows the frame, and the bytes that brought it there were all understood.
static void ExpectShowsFrame(const TerminalModel& model, const Grid& grid, bool utf8) {
  ASSERT_TRUE(model.errors.empty()) << model.errors.front();
  EXPECT_EQ(model.scrolls, 0);
  EXPECT_FALSE(model.synchronized);
  FrameCheck check;
  check.utf8 = utf8;
  check.sizeNotice = TestNotice;
  ASSERT_EQ(FirstFrameDifference(model, grid.cells.data(), grid.width, grid.height, check), "");
}

// No byte but ESC, CR, LF and BS below 0x20, no DEL, and, without UTF-8, nothing above 0x7F.
static void ExpectOnlySafeBytes(const std::string& out, bool utf8) {
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t byte = static_cast<uint8_t>(out[i]);
    const bool control =
        (byte < 0x20 && byte != 0x1B && byte != '\r' && byte != '\n' && byte != '\b');
    ASSERT_FALSE(control || byte == 0x7F || (!utf8 && byte >= 0x80))
        << "byte " << static_cast<int>(byte) << " at " << i;
  }
}

class EncoderTest : public testing::Test {
 protected:
  // A new terminal, as the device leaves it before the first frame: auto-wrap off. The encoder is
  // told whether the terminal erases with the current background, and it does.
  void Connect(int32_t terminalWidth, int32_t terminalHeight, bool utf8,
               bool backColourErase = true) {
    encoder = TerminalEncoder(TestNotice);
    terminal = TerminalWindow{terminalWidth, terminalHeight, utf8, backColourErase};
    model = TerminalModel(terminalWidth, terminalHeight);
    model.backColourErase = backColourErase;
    model.Feed("\x1b[?7l");
  }

  std::string Present(const Grid& grid, int32_t cursorX = 0, int32_t cursorY = 0) {
    std::string out;
    encoder.Encode(GridView{grid.cells.data(), grid.width, grid.height, cursorX, cursorY}, terminal,
                   out);
    model.Feed(out);
    return out;
  }

  // The bytes of a frame between the synchronized update's brackets.
  std::string Body(const Grid& grid, int32_t cursorX = 0, int32_t cursorY = 0) {
    const std::string out = Present(grid, cursorX, cursorY);
    if (out.size() < sizeof kBegin + sizeof kEnd - 2 || out.rfind(kBegin, 0) != 0 ||
        out.compare(out.size() - (sizeof kEnd - 1), sizeof kEnd - 1, kEnd) != 0) {
      ADD_FAILURE() << "not one synchronized update: " << testing::PrintToString(out);
      return out;
    }
    return out.substr(sizeof kBegin - 1, out.size() - (sizeof kBegin - 1) - (sizeof kEnd - 1));
  }

  void PlayRandomSequences(bool backColourErase);

  TerminalEncoder encoder{TestNotice};
  TerminalWindow terminal;
  TerminalModel model{1, 1};
};

TEST_F(EncoderTest, FirstFrameClearsThenSendsOnlyWhatDiffersFromTheClearedScreen) {
  Connect(4, 2, true);
  Grid grid(4, 2);
  grid.Text(0, 0, "ab", 15);
  EXPECT_EQ(Body(grid), std::string("\x1b[0;40m\x1b[2J") + "\x1b[H\x1b[97mab\r");
  ExpectShowsFrame(model, grid, true);
}

TEST_F(EncoderTest, UnchangedFrameSendsNothingAndACursorMoveAloneIsStillBracketed) {
  Connect(10, 3, true);
  Grid grid(10, 3);
  grid.Text(2, 1, "hello", 14);
  Present(grid, 4, 2);
  EXPECT_EQ(Present(grid, 4, 2), "");
  EXPECT_EQ(encoder.Counters().bytes, 0);
  EXPECT_EQ(Body(grid, 0, 2), "\r");
  EXPECT_EQ(model.cursorColumn, 0);
  EXPECT_EQ(model.cursorRow, 2);
}

struct ColourCase {
  uint16_t attributes;
  char ch;
  const char* sgr;
};

// From a cleared screen (pen: default foreground, black background), one cell at (0, 0), the
// cursor parked at (5, 0): CR, the SGR that the cell needs, the glyph, and CUF back to the cursor.
TEST_F(EncoderTest, MapsConsoleColoursToAnsiWithRedAndBlueSwappedAndIntensityAsBright) {
  const ColourCase cases[] = {
      {0x00, 'x', "\x1b[30m"},
      {0x01, 'x', "\x1b[34m"},
      {0x02, 'x', "\x1b[32m"},
      {0x03, 'x', "\x1b[36m"},
      {0x04, 'x', "\x1b[31m"},
      {0x05, 'x', "\x1b[35m"},
      {0x06, 'x', "\x1b[33m"},
      {0x07, 'x', "\x1b[37m"},
      {0x08, 'x', "\x1b[90m"},
      {0x09, 'x', "\x1b[94m"},
      {0x0A, 'x', "\x1b[92m"},
      {0x0B, 'x', "\x1b[96m"},
      {0x0C, 'x', "\x1b[91m"},
      {0x0D, 'x', "\x1b[95m"},
      {0x0E, 'x', "\x1b[93m"},
      {0x0F, 'x', "\x1b[97m"},
      {0x1F, 'x', "\x1b[97;44m"},
      {0x4E, 'x', "\x1b[93;41m"},
      {0x90, 'x', "\x1b[30;104m"},
      {0xC7, 'x', "\x1b[37;101m"},
      // A blank shows only its background.
      {0x2F, ' ', "\x1b[42m"},
      {0xE0, ' ', "\x1b[103m"},
      // Bits above 7 are not colour.
      {0x0104, 'x', "\x1b[31m"},
      {0xFF0D, 'x', "\x1b[95m"},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.attributes);
    Connect(8, 1, true);
    Grid grid(8, 1, ' ', 0);
    Present(grid, 5, 0);
    grid.At(0, 0) = ConsoleCell{c.ch, 0, c.attributes};
    EXPECT_EQ(Body(grid, 5, 0), std::string("\r") + c.sgr + c.ch + "\x1b[4C");
    ExpectShowsFrame(model, grid, true);
  }
}

struct ChoiceCase {
  const char* name;
  std::vector<std::pair<int32_t, int32_t>> changed;  // cells that become 'x' in attribute 15
  const char* body;
};

// A 40 x 8 screen of 'a' in attribute 15; the cursor rests at (0, 0) between frames. Each case
// changes some cells to 'x' and expects exactly the cheapest bytes (on a tie, CUP before a relative
// move, CUB before CR).
TEST_F(EncoderTest, ChoosesTheCheapestMoveForEachGap) {
  const ChoiceCase cases[] = {
      {"adjacent cells need no move between them", {{10, 0}, {11, 0}, {12, 0}}, "\x1b[10Cxxx\r"},
      {"a gap shorter than CUF is rewritten", {{3, 0}}, "aaax\r"},
      {"a short gap between changes is rewritten", {{10, 0}, {13, 0}}, "\x1b[10Cxaax\r"},
      {"a long gap is skipped with CUF", {{10, 0}, {30, 0}}, "\x1b[10Cx\x1b[19Cx\r"},
      {"the start of the next row is LF CR", {{39, 0}, {0, 1}}, "\x1b[39Cx\n\rx\x1b[H"},
      {"the same column rows below is LF", {{5, 1}, {6, 3}}, "\n\x1b[5Cx\n\nx\x1b[H"},
      {"far below is CUD", {{0, 1}, {1, 7}}, "\nx\x1b[6Bx\x1b[H"},
      {"back to near the start of a row is CR",
       {{30, 2}, {1, 3}, {25, 3}},
       "\x1b[3;31Hx\n\r\x1b[Cx\x1b[23Cx\x1b[H"},
      {"back some way is CUB", {{30, 2}, {20, 3}}, "\x1b[3;31Hx\n\x1b[11Dx\x1b[H"},
      {"back a column or two is BS", {{30, 2}, {29, 3}}, "\x1b[3;31Hx\n\b\bx\x1b[H"},
      {"the last column keeps the cursor there", {{39, 2}, {39, 3}}, "\x1b[3;40Hx\nx\x1b[H"},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Connect(40, 8, true);
    Grid grid(40, 8, 'a', 15);
    Present(grid);
    for (const auto& [x, y] : c.changed) {
      grid.At(x, y) = ConsoleCell{'x', 0, 15};
    }
    EXPECT_EQ(Body(grid), c.body);
    ExpectShowsFrame(model, grid, true);
  }
}

TEST_F(EncoderTest, ErasesLongRunsOfBlanksWithEchAndWritesShortOnes) {
  Connect(40, 2, true);
  Grid grid(40, 2, '*', 13);
  Present(grid);

  Grid erased = grid;
  for (int32_t x = 2; x < 14; ++x) {
    erased.At(x, 0) = ConsoleCell{' ', 0, 15};
  }
  erased.At(20, 0) = ConsoleCell{'o', 0, 13};
  // The blanks keep the magenta pen: their foreground does not show.
  EXPECT_EQ(Body(erased), "**\x1b[12X\x1b[18Co\r");
  EXPECT_EQ(encoder.Counters().erases, 1);
  ExpectShowsFrame(model, erased, true);

  Grid written = erased;
  for (int32_t x = 30; x < 33; ++x) {
    written.At(x, 1) = ConsoleCell{' ', 0, 15};
  }
  EXPECT_EQ(Body(written), "\n\x1b[30C   \x1b[H");
  ExpectShowsFrame(model, written, true);

  // Six blanks right before a change: ECH would need a move back over them afterwards.
  Grid followed = written;
  for (int32_t x = 2; x < 8; ++x) {
    followed.At(x, 1) = ConsoleCell{' ', 0, 15};
  }
  followed.At(8, 1) = ConsoleCell{'o', 0, 13};
  EXPECT_EQ(Body(followed), "\n\x1b[2C      o\x1b[H");
  ExpectShowsFrame(model, followed, true);
}

// GNU screen as it comes fills the cells it erases with its own default colours. A frame encoded
// as though it erased with the current background shows there as a patchwork; encoded for what it
// is, every cell has the frame's background, those right of and below the grid black, and later
// frames write their runs of blanks rather than erase them.
TEST_F(EncoderTest, WithoutBackColourEraseEveryCellStillHasItsBackground) {
  Grid grid(20, 4, ' ', 0x0F);
  grid.Text(2, 1, "a flag in the wind", 0x1E);
  for (int32_t x = 10; x < 20; ++x) {
    grid.At(x, 2) = ConsoleCell{' ', 0, 0x20};
  }
  const auto defaultBackgrounds = [this] {
    int32_t count = 0;
    for (const TerminalModelCell& cell : model.cells) {
      count += cell.ShownBackground() == -1;
    }
    return count;
  };

  Connect(24, 6, true, true);
  model.backColourErase = false;
  Present(grid);
  EXPECT_NE(FirstFrameDifference(model, grid.cells.data(), grid.width, grid.height, FrameCheck()),
            "");
  EXPECT_GT(defaultBackgrounds(), 24 * 6 / 2);

  Connect(24, 6, true, false);
  Present(grid);
  ExpectShowsFrame(model, grid, true);
  EXPECT_EQ(defaultBackgrounds(), 0);

  for (int32_t x = 2; x < 20; ++x) {
    grid.At(x, 1) = ConsoleCell{' ', 0, 0x0F};
  }
  EXPECT_EQ(Body(grid), "\n\x1b[2C                  \x1b[H");
  EXPECT_EQ(encoder.Counters().erases, 0);
  ExpectShowsFrame(model, grid, true);
  EXPECT_EQ(defaultBackgrounds(), 0);
}

TEST_F(EncoderTest, SendsOnlyTheSgrParametersThatChange) {
  Connect(10, 1, true);
  Grid grid(10, 1, ' ', 0);
  grid.Text(0, 0, "ab", 0x0D);
  Present(grid, 9, 0);
  grid.At(1, 0) = ConsoleCell{'c', 0, 0x1D};
  grid.At(2, 0) = ConsoleCell{'d', 0, 0x1E};
  EXPECT_EQ(Body(grid, 9, 0), "\x1b[8D\x1b[44mc\x1b[93md\x1b[6C");
}

TEST_F(EncoderTest, WritesOtherBytesAsCp437GlyphsInUtf8AndAsQuestionMarksOtherwise) {
  Grid grid(8, 1, ' ', 7);
  const char bytes[] = {'\x01', '\x1b', '\x7f', '\x9b', '\xb3', '\xdb', '\0', '\xff'};
  for (int32_t x = 0; x < 8; ++x) {
    grid.At(x, 0).asciiChar = bytes[x];
  }
  Connect(8, 1, true);
  const std::string utf8 = Body(grid);
  EXPECT_NE(utf8.find("\xe2\x98\xba\xe2\x86\x90\xe2\x8c\x82\xc2\xa2\xe2\x94\x82\xe2\x96\x88"),
            std::string::npos)
      << testing::PrintToString(utf8);
  ExpectOnlySafeBytes(utf8, true);
  ExpectShowsFrame(model, grid, true);

  Connect(8, 1, false);
  const std::string ascii = Body(grid);
  EXPECT_NE(ascii.find("??????"), std::string::npos) << testing::PrintToString(ascii);
  ExpectOnlySafeBytes(ascii, false);
  ExpectShowsFrame(model, grid, false);
}

struct SizeCase {
  int32_t terminalWidth;
  int32_t terminalHeight;
};

TEST_F(EncoderTest, ShowsThePartThatFitsAndTheSizeNoticeOnTheLastRow) {
  const SizeCase cases[] = {{80, 24}, {100, 59}, {99, 60}, {120, 30}, {90, 70}, {10, 3}, {1, 1}};
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.terminalWidth << " x " << c.terminalHeight);
    Connect(c.terminalWidth, c.terminalHeight, true);
    Grid grid(100, 60);
    for (int32_t y = 0; y < 60; ++y) {
      grid.Text(0, y, "row " + std::to_string(y), static_cast<uint16_t>(y % 16));
    }
    Present(grid, 2, 56);
    ExpectShowsFrame(model, grid, true);
    const std::string notice = Notice(100, 60, c.terminalWidth, c.terminalHeight);
    EXPECT_EQ(model.RowText(c.terminalHeight - 1)
                  .substr(0, std::min<size_t>(notice.size(), c.terminalWidth)),
              notice.substr(0, c.terminalWidth));
  }
}

// Control bytes in the notice's text are shown as grid bytes are, never sent as controls.
TEST_F(EncoderTest, ShowsTheNoticesControlBytesAsGlyphs) {
  const auto notice = [](char* text, int32_t, int32_t, int32_t, int32_t, int32_t) {
    const char bytes[] = "\x1b[31m\r\n\x9b?";
    std::memcpy(text, bytes, sizeof bytes - 1);
    return static_cast<int32_t>(sizeof bytes - 1);
  };
  for (const bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8);
    Connect(20, 3, utf8);
    encoder = TerminalEncoder(notice);
    Grid grid(30, 5, 'a', 15);
    const std::string out = Present(grid);
    ExpectOnlySafeBytes(out, utf8);
    ASSERT_TRUE(model.errors.empty()) << model.errors.front();
    FrameCheck check;
    check.utf8 = utf8;
    check.sizeNotice = notice;
    EXPECT_EQ(FirstFrameDifference(model, grid.cells.data(), grid.width, grid.height, check), "");
  }
}

TEST_F(EncoderTest, LargerTerminalShowsTheGridTopLeftAndTheRestBlank) {
  Connect(30, 12, true);
  Grid grid(20, 8, '#', 0x1E);
  Present(grid, 25, 11);
  ExpectShowsFrame(model, grid, true);
  EXPECT_EQ(model.cursorColumn, 25);
  EXPECT_EQ(model.cursorRow, 11);
}

TEST_F(EncoderTest, InvalidateRepaintsOverWhateverTheTerminalHeld) {
  Connect(12, 4, true);
  Grid grid(12, 4);
  grid.Text(1, 1, "frame", 0x4F);
  Present(grid);
  model.Feed("\x1b[1;4;7;93;45m\x1b[2;3Hjunk\x1b[4;1Hmore junk");
  encoder.Invalidate();
  const std::string out = Present(grid);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  ExpectShowsFrame(model, grid, true);
}

// Only the columns between a row's first and last changed cell are looked at, and those are
// compared several cells at a time: a change at either end of a row, on either side of a block of
// cells compared together, or with the rest of the row as before must still be found.
TEST_F(EncoderTest, FindsEveryChangedCellWhereverItLiesInTheRow) {
  Connect(21, 3, true);
  Grid grid(21, 3, 'a', 15);
  Present(grid);
  for (int32_t first = 0; first < 21; ++first) {
    for (int32_t last : {first, 20 - first, std::min(first + 8, 20)}) {
      SCOPED_TRACE(testing::Message() << "cells " << first << " and " << last);
      grid.At(first, 1) = ConsoleCell{'x', 0, 15};
      grid.At(last, 1) = ConsoleCell{' ', 0, 0x20};
      Present(grid);
      ExpectShowsFrame(model, grid, true);
      grid.At(first, 1) = ConsoleCell{'a', 0, 15};
      grid.At(last, 1) = ConsoleCell{'a', 0, 15};
      Present(grid);
      ExpectShowsFrame(model, grid, true);
    }
  }
}

// The size notice takes the terminal's third row.
TEST_F(EncoderTest, ChangesBeyondTheTerminalsRightEdgeSendNothing) {
  Connect(10, 3, true);
  Grid grid(30, 2, 'a', 15);
  Present(grid);
  grid.Text(10, 0, "hidden", 14);
  grid.At(29, 1) = ConsoleCell{'x', 0, 4};
  EXPECT_EQ(Present(grid), "");
  grid.At(9, 1) = ConsoleCell{'x', 0, 4};
  // The pen was last the notice's reverse video.
  EXPECT_EQ(Body(grid), "\n\x1b[9C\x1b[0;31;40mx\x1b[H");
  ExpectShowsFrame(model, grid, true);
}

TEST_F(EncoderTest, CountsWhatItSends) {
  Connect(40, 3, true);
  Grid grid(40, 3);
  Present(grid);
  grid.Text(12, 0, "ab", 13);
  grid.Text(10, 1, "c", 4);
  for (int32_t x = 20; x < 32; ++x) {
    grid.At(x, 2) = ConsoleCell{' ', 0, 0x10};
  }
  const std::string out = Present(grid);
  EXPECT_EQ(encoder.Counters().bytes, static_cast<int64_t>(out.size()));
  EXPECT_EQ(encoder.Counters().cellsSent, 3);
  EXPECT_EQ(encoder.Counters().colourChanges, 3);
  EXPECT_EQ(encoder.Counters().erases, 1);
  EXPECT_EQ(encoder.Counters().moves, 4);
  ExpectShowsFrame(model, grid, true);
}

// Random frames: runs of changed cells with random glyphs (control bytes, ESC and the C1 range
// among them) and attributes (bits above 7 too), random cursor positions inside and outside the
// terminal, resizes, and charset changes. After every frame the modelled terminal must show exactly
// that frame, and nothing unsafe may have been sent; on a terminal that erases with the current
// background and on one that does not.
TEST_F(EncoderTest, ModelledScreenEqualsEveryFrameOfRandomSequences) {
  PlayRandomSequences(true);
  if (!HasFatalFailure()) {
    PlayRandomSequences(false);
  }
}

void EncoderTest::PlayRandomSequences(bool backColourErase) {
  std::mt19937 random(20261220);
  const auto uniform = [&](int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random);
  };
  const char palette[] = {' ',    ' ',    ' ',    '*',    '.',    'o',    'a',    'Z',  '\0',
                          '\x01', '\x1b', '\x7f', '\x80', '\x9b', '\xb3', '\xff', '\n', '\r'};
  const uint16_t attributes[] = {15, 7, 4, 8, 13, 14, 0x1F, 0x70, 0xF0, 0x100, 0x8D};

  for (int32_t sequence = 0; sequence < 40; ++sequence) {
    const int32_t width = uniform(1, 50);
    const int32_t height = uniform(1, 20);
    bool utf8 = uniform(0, 3) != 0;
    Connect(width + uniform(-3, 3) * uniform(0, 1), height + uniform(-3, 3) * uniform(0, 1), utf8,
            backColourErase);
    if (terminal.width < 1 || terminal.height < 1) {
      Connect(width, height, utf8, backColourErase);
    }
    Grid grid(width, height);
    for (int32_t frame = 0; frame < 30; ++frame) {
      SCOPED_TRACE(testing::Message() << "sequence " << sequence << " frame " << frame
                                      << (backColourErase ? "" : " without back-colour erase"));
      const int32_t runs = uniform(0, 12);
      for (int32_t run = 0; run < runs; ++run) {
        const int32_t start = uniform(0, width * height - 1);
        const int32_t length = uniform(1, 15);
        const char ch = palette[uniform(0, sizeof palette - 1)];
        const uint16_t attribute = attributes[uniform(0, sizeof attributes / 2 - 1)];
        for (int32_t i = start; i < std::min(start + length, width * height); ++i) {
          grid.cells[i] = ConsoleCell{
              uniform(0, 2) == 0 ? palette[uniform(0, sizeof palette - 1)] : ch, 0, attribute};
        }
      }
      if (uniform(0, 14) == 0) {
        // The window changed size: the terminal shows something unknown until the repaint.
        terminal.width = uniform(1, width + 5);
        terminal.height = uniform(1, height + 5);
        model = TerminalModel(terminal.width, terminal.height);
        model.backColourErase = backColourErase;
        model.Feed("\x1b[?7l\x1b[7;95;41mstale\x1b[Hx");
        encoder.Invalidate();
      }
      if (uniform(0, 19) == 0) {
        utf8 = !utf8;
        terminal.utf8 = utf8;
      }
      const int32_t cursorX = uniform(-2, terminal.width + 2);
      const int32_t cursorY = uniform(-2, terminal.height + 2);
      const std::string out = Present(grid, cursorX, cursorY);
      ExpectOnlySafeBytes(out, utf8);
      if (!out.empty()) {
        EXPECT_EQ(out.rfind(kBegin, 0), 0u);
      }
      ExpectShowsFrame(model, grid, utf8);
      EXPECT_EQ(model.cursorColumn, std::clamp(cursorX, 0, terminal.width - 1));
      EXPECT_EQ(model.cursorRow, std::clamp(cursorY, 0, terminal.height - 1));
      EXPECT_EQ(Present(grid, cursorX, cursorY), "") << "a repeated frame sends nothing";
      if (HasFatalFailure()) {
        return;
      }
    }
  }
}

}  // namespace termflag
