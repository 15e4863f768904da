/*
 * Checks ConsoleScreen against an in-memory console that counts calls and records what it is
 * given, so no real terminal is needed. Each test creates the device before the screen that uses
 * it, draws, and then reads the grid back cell by cell or as one string. What is drawn can be read
 * from the screen at once, but reaches the device only with Present. Several tests build the
 * expected grid from the text of a filled one with single characters replaced, so that a stray
 * write anywhere shows as a difference.
 */
#include "console/console_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "console/memory_console_device.h"

namespace termflag {

// The unequal sides bring out a swap of x and y: (99, 59) is the last cell, while (59, 99) lies
// outside the grid.
static constexpr int32_t kWidth = 100;
static constexpr int32_t kHeight = 60;

// The grid as text, one character per cell, rows joined with '|'.
static std::string GridText(const ConsoleScreen& screen) {
  std::string text;
  for (int32_t y = 0; y < screen.Height(); ++y) {
    // A separator between rows, none at the ends, gives each row a stride of width + 1 in the
    // text; the DrawText test indexes the string by that stride.
    if (y > 0) {
      text += '|';
    }
    for (int32_t x = 0; x < screen.Width(); ++x) {
      text += screen.CellAt(x, y).asciiChar;
    }
  }
  return text;
}

static const ConsoleCell& CellAt(const ConsoleScreen& screen, int32_t x, int32_t y) {
  return screen.CellAt(x, y);
}

// Construction neither presents nor reads input, and the cells start with character 0, not with a
// space.
TEST(ConsoleScreen, ConstructionOpensTheConsoleOnceAtTheGridsSize) {
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, kWidth, kHeight);

  EXPECT_EQ(device.openCalls, 1);
  EXPECT_EQ(device.openWidth, kWidth);
  EXPECT_EQ(device.openHeight, kHeight);
  EXPECT_EQ(device.presentCalls, 0);
  EXPECT_EQ(device.takeInputCalls, 0);
  EXPECT_EQ(screen.Width(), kWidth);
  EXPECT_EQ(screen.Height(), kHeight);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const ConsoleCell& cell = screen.CellAt(x, y);
      ASSERT_EQ(cell.asciiChar, 0);
      ASSERT_EQ(cell.unused, 0);
      ASSERT_EQ(cell.attributes, 0);
    }
  }
}

// The grid takes the console's size within its bounds, at the start and at each resize; a new size
// gets new cells, all zero, from the storage where one is given.
TEST(ConsoleScreen, TheGridFollowsTheConsoleWithinItsBounds) {
  // Logs the size of each request and hands out zeroed cells from a single vector. The next
  // request reuses or replaces that block, so cells from an earlier one must not be used after it.
  class CountingStorage : public GridStorage {
   public:
    ConsoleCell* Provide(size_t count) override {
      counts.push_back(count);
      block.assign(count, ConsoleCell{});
      return block.data();
    }
    std::vector<size_t> counts;
    std::vector<ConsoleCell> block;
  } storage;
  // The device is opened at the requested 100 x 60, but the grid takes the console's own 70 x 30
  // within the bounds: 70 is raised to the minimum width of 80, and 30 stays because it lies
  // between 24 and 100.
  MemoryConsoleDevice device(ConsoleSize{70, 30});
  const GridBounds bounds{{80, 24}, {200, 100}};
  ConsoleScreen screen(device, ConsoleSize{100, 60}, bounds, &storage);
  EXPECT_EQ(device.openWidth, 100);
  EXPECT_EQ(screen.Width(), 80);
  EXPECT_EQ(screen.Height(), 30);
  // The result tells whether the grid changed, not whether the console did: 300 x 101 is cut to
  // 200 x 100, which the grid already has after 500 x 500, so it gives false. The order of the
  // rows matters, as each starts from the grid the row before it left.
  const struct {
    ConsoleSize console;
    bool changed;
    int32_t width;
    int32_t height;
  } resizes[] = {{{120, 40}, true, 120, 40},   {{120, 40}, false, 120, 40},
                 {{500, 500}, true, 200, 100}, {{300, 101}, false, 200, 100},
                 {{-5, 0}, true, 80, 24},      {{79, 23}, false, 80, 24}};
  for (const auto& r : resizes) {
    // The fill shows whether the cells were replaced: the last one reads 0 after a change and
    // still 'x' when the size stayed the same.
    screen.Clear('x', 7);
    EXPECT_EQ(screen.Resize(r.console), r.changed) << r.console.width << " x " << r.console.height;
    EXPECT_EQ(screen.Width(), r.width);
    EXPECT_EQ(screen.Height(), r.height);
    EXPECT_EQ(screen.CellAt(r.width - 1, r.height - 1).asciiChar, r.changed ? 0 : 'x');
  }
  // One request comes from construction and one from each of the three resizes that changed the
  // grid; the others ask for no cells.
  EXPECT_EQ(storage.counts, (std::vector<size_t>{80 * 30, 120 * 40, 200 * 100, 80 * 24}));
  screen.Present();
  EXPECT_EQ(device.frames.back().size(), 80u * 24u);
}

TEST(ConsoleScreen, ANegativeCellCountFailsAsAnAllocation) {
  MemoryConsoleDevice device;
  // Here no bounds are given, so a negative side is not raised to a minimum; it throws what new[]
  // throws for a negative length.
  EXPECT_THROW(ConsoleScreen(device, -1, kHeight), std::bad_array_new_length);
  EXPECT_THROW(ConsoleScreen(device, kWidth, -3), std::bad_array_new_length);
}

TEST(ConsoleScreen, DrawingWritesTheCharacterAndAttributeButNeverTheUnusedByte) {
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, kWidth, kHeight);
  screen.Clear(' ', 15);
  screen.PutCell(4, 2, 'p', 0x1e);
  screen.DrawText("ab", 7, 3, 0x2c);
  // Both ends belong to the line: from 0 to 2 it covers x = 2, and x = 3 keeps the space and
  // attribute 15 from Clear.
  screen.DrawLine(0, 5, 2, 5, 'l', 4);

  screen.Present();
  // The presented frame holds the whole grid, so this also covers the cells that only Clear has
  // written.
  for (const ConsoleCell& cell : device.frames.at(0)) {
    ASSERT_EQ(cell.unused, 0);
  }
  EXPECT_EQ(CellAt(screen, 4, 2).asciiChar, 'p');
  EXPECT_EQ(CellAt(screen, 4, 2).attributes, 0x1e);
  EXPECT_EQ(CellAt(screen, 8, 3).asciiChar, 'b');
  EXPECT_EQ(CellAt(screen, 8, 3).attributes, 0x2c);
  EXPECT_EQ(CellAt(screen, 2, 5).asciiChar, 'l');
  EXPECT_EQ(CellAt(screen, 2, 5).attributes, 4);
  EXPECT_EQ(CellAt(screen, 3, 5).asciiChar, ' ');
  EXPECT_EQ(CellAt(screen, 3, 5).attributes, 15);
}

TEST(ConsoleScreen, ClearFillsEveryCell) {
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, kWidth, kHeight);
  // A mark in the last cell: a fill that stops one short would leave it there.
  screen.PutCell(99, 59, 'x', 3);
  screen.Clear(' ', 15);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      ASSERT_EQ(screen.CellAt(x, y).asciiChar, ' ');
      ASSERT_EQ(screen.CellAt(x, y).attributes, 15);
    }
  }
}

TEST(ConsoleScreen, PutCellIgnoresPositionsOutsideTheGrid) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // The positions just past each edge come first, then the extremes, where y * width would
  // overflow 32 bits if it were computed before the range check.
  const struct {
    int32_t x;
    int32_t y;
  } outside[] = {{-1, 0},   {0, -1},   {kWidth, 0}, {0, kHeight}, {kMin, 0},
                 {0, kMin}, {kMax, 0}, {0, kMax},   {kMin, kMax}, {kMax, kMin}};
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, kWidth, kHeight);
  screen.Clear('.', 15);
  const std::string blank = GridText(screen);
  for (const auto& p : outside) {
    screen.PutCell(p.x, p.y, '#', 1);
    ASSERT_EQ(GridText(screen), blank) << "(" << p.x << ", " << p.y << ")";
  }

  // These are the last and first cells, and so the back and front of the text. They show that the
  // check does not shut out the edges themselves.
  screen.PutCell(kWidth - 1, kHeight - 1, '#', 1);
  screen.PutCell(0, 0, '#', 1);
  std::string expected = blank;
  expected.front() = '#';
  expected.back() = '#';
  EXPECT_EQ(GridText(screen), expected);
}

TEST(ConsoleScreen, DrawTextRunsOnAcrossRowsAndStopsAtTheGridsEnds) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Placed {
    int32_t x;
    int32_t y;
    char ch;
  };
  // The start acts as the cell index y * width + x, even when x or y is outside the grid. At (-2,
  // 0) the index is -2, so 'a' and 'b' are lost and 'c' lands in cell 0; (99, -1) is index -1, so
  // 'y' lands there. With kMin or kMax for both, the index no longer fits 32 bits.
  const struct {
    const char* text;
    int32_t x;
    int32_t y;
    std::vector<Placed> cells;
  } cases[] = {
      {"abc", 3, 4, {{3, 4, 'a'}, {4, 4, 'b'}, {5, 4, 'c'}}},
      {"abc", kWidth - 1, 0, {{kWidth - 1, 0, 'a'}, {0, 1, 'b'}, {1, 1, 'c'}}},
      {"abcde",
       kWidth - 2,
       kHeight - 1,
       {{kWidth - 2, kHeight - 1, 'a'}, {kWidth - 1, kHeight - 1, 'b'}}},
      {"", 0, 0, {}},
      // A start before the first cell drops what falls before it.
      {"abcdef", -2, 0, {{0, 0, 'c'}, {1, 0, 'd'}, {2, 0, 'e'}, {3, 0, 'f'}}},
      {"xyz", kWidth - 1, -1, {{0, 0, 'y'}, {1, 0, 'z'}}},
      {"abc", kMin, kMin, {}},
      {"abc", kMax, kMax, {}},
      {"abc", kMax, -1, {}},
      // Bytes are stored unchanged, control characters included.
      {"\x1b\t\x7f", 0, 2, {{0, 2, '\x1b'}, {1, 2, '\t'}, {2, 2, '\x7f'}}},
  };
  for (const auto& c : cases) {
    MemoryConsoleDevice device;
    ConsoleScreen screen(device, kWidth, kHeight);
    screen.Clear('.', 15);
    std::string expected = GridText(screen);
    for (const Placed& p : c.cells) {
      // The stride includes the separator: (0, 1) is at 101, just after the '|' at 100.
      expected[p.y * (kWidth + 1) + p.x] = p.ch;
    }
    screen.DrawText(c.text, c.x, c.y, 6);
    EXPECT_EQ(GridText(screen), expected)
        << '"' << c.text << "\" at (" << c.x << ", " << c.y << ")";
    // GridText leaves attributes out, so they are checked on their own.
    for (const Placed& p : c.cells) {
      EXPECT_EQ(CellAt(screen, p.x, p.y).attributes, 6);
    }
  }
}

TEST(ConsoleScreen, TheCursorPositionGoesWithTheGridAs16Bit) {
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, kWidth, kHeight);
  screen.SetCursorPosition(3, 57);
  screen.Present();
  EXPECT_EQ(device.cursorX, 3);
  EXPECT_EQ(device.cursorY, 57);
  // The low 16 bits are kept and read as signed: 65536 + 12 arrives as 12, and -1 stays -1.
  screen.SetCursorPosition(65536 + 12, -1);
  screen.Present();
  EXPECT_EQ(device.cursorX, 12);
  EXPECT_EQ(device.cursorY, -1);
}

TEST(ConsoleScreen, PresentWritesTheWholeGridOnceAndKeepsIt) {
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, kWidth, kHeight);
  screen.Clear(' ', 15);
  screen.DrawText("Frame: 1", 86, 57, 8);
  const std::string composed = GridText(screen);

  screen.Present();

  ASSERT_EQ(device.frames.size(), 1u);
  const std::vector<ConsoleCell>& written = device.frames[0];
  ASSERT_EQ(written.size(), static_cast<size_t>(kWidth * kHeight));
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      // A frame is stored row by row without separators, so its stride is kWidth, unlike that of
      // GridText.
      ASSERT_EQ(written[y * kWidth + x].asciiChar, screen.CellAt(x, y).asciiChar);
      ASSERT_EQ(written[y * kWidth + x].attributes, screen.CellAt(x, y).attributes);
    }
  }
  EXPECT_EQ(GridText(screen), composed);
  EXPECT_EQ(device.takeInputCalls, 0);
}

TEST(ConsoleScreen, TakeInputHandsOverWhatWaitsNowInPlaceOfTheLastEvents) {
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, kWidth, kHeight);
  // The old 'x' has to go: the screen replaces the caller's events, whereas the device by itself
  // appends to them.
  std::vector<ConsoleEvent> events{KeyEvent('x')};
  device.input = {MouseEvent(1, 2, kLeftButton), KeyEvent('q')};
  screen.TakeInput(events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, ConsoleEvent::Kind::kMouse);
  EXPECT_EQ(events[1].key.character, 'q');
  EXPECT_TRUE(device.input.empty());
  // With nothing waiting the list still gets emptied, so a caller that reuses it does not handle
  // the same events twice.
  screen.TakeInput(events);
  EXPECT_TRUE(events.empty());
}

}  // namespace termflag
