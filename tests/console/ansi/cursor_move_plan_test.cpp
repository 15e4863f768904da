#include "console/ansi/cursor_move_plan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/ansi/cp437.h"
#include "console/ansi/terminal_sequences.h"
#include "testing/terminal_model/terminal_model.h"

namespace termflag {

namespace {

constexpr int32_t kWidth = 40;
constexpr int32_t kHeight = 8;

// A row that shows `text` in one colour (white on black), and a pen of that colour.
struct Row {
  std::vector<CellKey> keys;
  SgrPen pen;

  explicit Row(const std::string& text, uint16_t attributes = 0x0F) {
    for (char c : text) {
      keys.push_back(GridCellKey(static_cast<uint8_t>(c), attributes));
    }
    keys.resize(kWidth, GridCellKey(kBlankGlyph, attributes));
    std::string unused;
    pen.Take(
        keys[0] == GridCellKey(kBlankGlyph, attributes) ? GridCellKey('x', attributes) : keys[0],
        unused);
  }

  CursorRowView View() const { return CursorRowView{keys.data(), keys.data(), &pen}; }
};

struct PlanCase {
  const char* name;
  bool known;
  int32_t fromColumn, fromRow, toColumn, toRow;
  const char* bytes;
};

}  // namespace

// Each case on a row of "abcdefghij" then blanks, all white on black, with the pen in that colour.
TEST(CursorMovePlan, TakesTheCheapestMove) {
  const PlanCase cases[] = {
      {"standing there already", true, 5, 2, 5, 2, ""},
      {"an unknown position needs CUP", false, 5, 2, 5, 2, "\x1b[3;6H"},
      {"home is the shortest CUP", true, 30, 6, 0, 0, "\x1b[H"},
      {"one right is CUF or rewriting one cell: rewriting", true, 3, 0, 4, 0, "d"},
      {"right over the letters rewrites them", true, 1, 0, 4, 0, "bcd"},
      {"a long way right is CUF", true, 1, 0, 20, 0, "\x1b[19C"},
      {"one row down is LF", true, 7, 1, 7, 2, "\n"},
      {"three rows down are still LFs", true, 7, 1, 7, 4, "\n\n\n"},
      {"four rows down are LFs on a tie with CUD", true, 7, 1, 7, 5, "\n\n\n\n"},
      {"five rows down are CUD", true, 7, 1, 7, 6, "\x1b[5B"},
      {"up is CUU", true, 7, 5, 7, 1, "\x1b[4A"},
      {"to the first column is CR", true, 25, 3, 0, 3, "\r"},
      {"two back are BS BS", true, 25, 3, 23, 3, "\b\b"},
      {"far back but near the start is CR CUF", true, 35, 3, 1, 3, "\r\x1b[C"},
      {"CUB on a tie with CR CUF", true, 35, 3, 2, 3, "\x1b[33D"},
      {"down and back combine", true, 30, 2, 0, 3, "\n\r"},
      {"CUP on a tie with a relative move", true, 0, 0, 0, 5, "\x1b[6H"},
  };
  const Row row("abcdefghij");
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CursorMovePlan plan =
        PlanCursorMove(c.known, c.fromColumn, c.fromRow, c.toColumn, c.toRow, row.View());
    std::string out;
    AppendCursorMove(plan, c.fromColumn, c.fromRow, c.toColumn, c.toRow, row.View(), out);
    EXPECT_EQ(out, c.bytes);
    EXPECT_EQ(plan.cost, static_cast<int32_t>(out.size()));
  }
}

struct RewriteCase {
  const char* name;
  std::string shown;
  std::string wanted;
  uint16_t penAttributes;
  const char* bytes;
};

// From column 1 to column 4 of row 0, where rewriting "bcd" is what wins when it is allowed.
TEST(CursorMovePlan, RewritesOnlyCellsThatAlreadyShowWhatTheyShould) {
  const RewriteCase cases[] = {
      {"all three show what they should", "abcde", "abcde", 0x0F, "bcd"},
      {"one is about to change", "abcde", "abXde", 0x0F, "\x1b[3C"},
      {"the pen is in another colour", "abcde", "abcde", 0x0E, "\x1b[3C"},
      {"blanks need only the pen's background", "a   e", "a   e", 0x0E, "   "},
      {"a blank on another background cannot be rewritten", "a   e", "a   e", 0x1F, "\x1b[3C"},
  };
  for (const RewriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Row shown(c.shown);
    const Row wanted(c.wanted);
    std::string unused;
    shown.pen = SgrPen();
    shown.pen.Take(GridCellKey('x', c.penAttributes), unused);
    const CursorRowView view{wanted.keys.data(), shown.keys.data(), &shown.pen};
    const CursorMovePlan plan = PlanCursorMove(true, 1, 0, 4, 0, view);
    std::string out;
    const int32_t rewritten = AppendCursorMove(plan, 1, 0, 4, 0, view, out);
    EXPECT_EQ(out, c.bytes);
    EXPECT_EQ(rewritten, out[0] == '\x1b' ? 0 : 3);
  }
}

TEST(CursorMovePlan, AGlyphOutsideAsciiCostsItsUtf8Bytes) {
  // U+2588, three bytes: rewriting two of them (6 bytes) loses to CUF 2 (4 bytes).
  const Row blocks(
      "a\xdb\xdb"
      "b");
  const CursorMovePlan plan = PlanCursorMove(true, 1, 0, 3, 0, blocks.View());
  EXPECT_EQ(plan.horizontal, CursorMovePlan::Horizontal::kForward);
  EXPECT_EQ(plan.cost, 4);
  // One of them (3 bytes) ties with CUF (3 bytes), and a tie is no win for rewriting.
  EXPECT_EQ(PlanCursorMove(true, 1, 0, 2, 0, blocks.View()).horizontal,
            CursorMovePlan::Horizontal::kForward);
  EXPECT_EQ(PlanCursorMove(true, 0, 0, 1, 0, blocks.View()).horizontal,
            CursorMovePlan::Horizontal::kRewrite);
}

// Random moves over random rows, played on the terminal model: the cursor ends where it was sent,
// every cell looks as before, the bytes are as many as the plan said, and never more than CUP.
TEST(CursorMovePlan, EveryMoveLandsOnItsCellAndChangesNothingShown) {
  std::mt19937 random(20261104);
  const auto uniform = [&](int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random);
  };
  const char glyphs[] = {' ', ' ', 'a', 'b', '*', '\xdb', '\x01'};
  const uint16_t colours[] = {0x0F, 0x0E, 0x1F};
  for (int32_t trial = 0; trial < 2000; ++trial) {
    SCOPED_TRACE(trial);
    const int32_t row = uniform(0, kHeight - 1);
    TerminalModel model(kWidth, kHeight);
    std::string setUp = "\x1b[?7l";
    // Paint the row cell by cell, then leave the pen in one of the colours.
    std::vector<CellKey> shown(kWidth);
    SgrPen pen;
    for (int32_t column = 0; column < kWidth; ++column) {
      shown[column] =
          GridCellKey(static_cast<uint8_t>(glyphs[uniform(0, 6)]), colours[uniform(0, 2)]);
      setUp += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
      pen.Take(shown[column], setUp);
      AppendGlyphBytes(setUp, GlyphOf(shown[column]));
    }
    pen.Take(GridCellKey('x', colours[uniform(0, 2)]), setUp);
    std::vector<CellKey> wanted = shown;
    for (int32_t i = uniform(0, 3); i > 0; --i) {
      wanted[uniform(0, kWidth - 1)] = GridCellKey('Q', 0x0F);
    }
    const int32_t fromColumn = uniform(0, kWidth - 1);
    const int32_t fromRow = uniform(0, kHeight - 1);
    const int32_t toColumn = uniform(0, kWidth - 1);
    setUp += "\x1b[" + std::to_string(fromRow + 1) + ";" + std::to_string(fromColumn + 1) + "H";
    model.Feed(setUp);
    const std::vector<TerminalModelCell> before = model.cells;

    const CursorRowView view{wanted.data(), shown.data(), &pen};
    const CursorMovePlan plan = PlanCursorMove(true, fromColumn, fromRow, toColumn, row, view);
    std::string out;
    AppendCursorMove(plan, fromColumn, fromRow, toColumn, row, view, out);
    model.Feed(out);
    ASSERT_TRUE(model.errors.empty()) << model.errors.front();
    EXPECT_EQ(model.cursorColumn, toColumn);
    EXPECT_EQ(model.cursorRow, row);
    EXPECT_EQ(plan.cost, static_cast<int32_t>(out.size()));
    EXPECT_LE(plan.cost, CursorPositionLength(toColumn, row));
    for (size_t i = 0; i < before.size(); ++i) {
      const TerminalModelCell& was = before[i];
      ASSERT_TRUE(model.cells[i].Shows(was.codePoint, was.ShownForeground(), was.ShownBackground()))
          << "cell " << i % kWidth << ", " << i / kWidth
          << " changed: " << testing::PrintToString(out);
    }
  }
}

}  // namespace termflag
