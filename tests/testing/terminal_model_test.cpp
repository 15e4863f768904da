/*
 * Feeds escape sequences to a TerminalModel and checks the cells, cursor, modes and counters they
 * leave behind. The models are a few cells wide and high, so that edges and margins are quickly
 * reached, and a later feed goes on from the state the earlier one left. Sequences count from 1
 * and name the row first, while At takes the column first and counts from 0. Input the model does
 * not accept ends up in errors, which is why tests of valid input also expect that to be empty.
 */
#include "testing/terminal_model/terminal_model.h"

#include <gtest/gtest.h>

namespace termflag {

// The model is the oracle of the encoder's tests: these pin the behaviours those rely on.
TEST(TerminalModel, KeepsTheCursorInTheLastColumnWithAutoWrapOff) {
  TerminalModel model(4, 2);
  // d, e and f land in column 3 one over the other, which leaves abcf. With wrapping on again, the
  // same letters carry e and f to row 1.
  model.Feed("\x1b[?7labcdef");
  EXPECT_EQ(model.RowText(0), "abcf");
  EXPECT_EQ(model.RowText(1), "    ");
  EXPECT_EQ(model.cursorColumn, 3);
  model.Feed("\x1b[?7h\rabcdef");
  EXPECT_EQ(model.RowText(1), "ef  ");
  EXPECT_TRUE(model.errors.empty());
}

TEST(TerminalModel, MovesErasesAndColoursAsXtermDoes) {
  TerminalModel model(10, 3);
  // Position 2;3 is row 1, column 2: a and b take columns 2 and 3, and the move by 3 goes from 4
  // to 7 for c. Later xyz leaves the cursor at 3, one step back puts it on z, and erasing four
  // cells blanks columns 2 to 5.
  model.Feed("\x1b[2;3Hab\x1b[3Cc\r\n\x1b[95;44mx\x1b[0;41m\x1b[Hxyz\x1b[D\x1b[4X");
  EXPECT_EQ(model.RowText(0), "xy        ");
  EXPECT_EQ(model.RowText(1), "  ab   c  ");
  EXPECT_EQ(model.At(0, 2).codePoint, U'x');
  // Bright foregrounds start at code 90 and index 8, so 95 gives 95 - 90 + 8 = 13.
  EXPECT_EQ(model.At(0, 2).ShownForeground(), 13);
  EXPECT_EQ(model.At(0, 2).ShownBackground(), 4);
  EXPECT_EQ(model.At(2, 0).ShownBackground(), 1) << "ECH fills with the current background";
  EXPECT_EQ(model.At(6, 0).ShownBackground(), -1);
  model.Feed("\x1b[3;10H\n");
  EXPECT_EQ(model.scrolls, 1) << "a line feed on the last row scrolls";
  EXPECT_EQ(model.RowText(0), "  ab   c  ");
  EXPECT_TRUE(model.errors.empty());
}

struct EraseCase {
  const char* erase;
  int32_t column;  // a cell it blanks
  int32_t row;
};

// GNU screen as it comes (defbce off): every way of erasing fills with the default colours,
// whatever the background; a glyph written still takes it.
TEST(TerminalModel, WithoutBackColourEraseErasesToTheDefaultColours) {
  // The cell differs with the sequence: deleting a character shifts the row left and frees column
  // 3, while inserting one frees column 0.
  const EraseCase cases[] = {
      {"\x1b[2J", 0, 0}, {"\x1b[J", 0, 1},      {"\x1b[K", 0, 0}, {"\x1b[2K", 2, 0},
      {"\x1b[4X", 3, 0}, {"\x1b[P", 3, 0},      {"\x1b[@", 0, 0}, {"\x1b[M", 0, 1},
      {"\x1b[L", 0, 0},  {"\x1b[?1049h", 1, 1},
  };
  for (const EraseCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.erase)));
    TerminalModel model(4, 2);
    model.backColourErase = false;
    // The erase runs under blue, so a fill with the current background would show 4 instead of -1.
    // Red comes after it, for the z alone.
    model.Feed(std::string("\x1b[44mabcd\r\nefgh\x1b[H") + c.erase + "\x1b[41m");
    EXPECT_EQ(model.At(c.column, c.row).codePoint, U' ');
    EXPECT_EQ(model.At(c.column, c.row).ShownBackground(), -1);
    model.Feed("\x1b[2;4Hz");
    EXPECT_EQ(model.At(3, 1).ShownBackground(), 1);
    EXPECT_TRUE(model.errors.empty()) << model.errors.front();
  }
}

TEST(TerminalModel, DecodesUtf8AndTracksModesAndSynchronizedUpdates) {
  TerminalModel model(4, 1);
  // The three bytes after the begin decode to U+263A and the next two to U+00A0, one cell each, so
  // the reversed r stands in column 2.
  model.Feed("\x1b[?2026h\xe2\x98\xba\xc2\xa0\x1b[7mr\x1b[?25l\x1b[?1002;1006h\x1b[8;60;100t");
  EXPECT_TRUE(model.synchronized);
  model.Feed("\x1b[?2026l");
  EXPECT_FALSE(model.synchronized);
  EXPECT_EQ(model.synchronizedUpdates, 1);
  EXPECT_EQ(model.At(0, 0).codePoint, U'\u263A');
  EXPECT_EQ(model.At(1, 0).codePoint, U'\u00A0');
  EXPECT_TRUE(model.At(2, 0).attributes & kModelReverse);
  EXPECT_FALSE(model.cursorVisible);
  EXPECT_TRUE(model.privateModes[1002] && model.privateModes[1006]);
  ASSERT_EQ(model.windowOperations.size(), 1u);
  EXPECT_EQ(model.windowOperations[0], (std::vector<int32_t>{8, 60, 100}));
  EXPECT_TRUE(model.errors.empty());
  // Updates do not nest, and an end without its begin is an error as a begin inside one is.
  model.Feed("\x1b[?2026l");
  EXPECT_EQ(model.errors.size(), 1u);
  model.Feed("\x1b[?2026h\x1b[?2026h");
  EXPECT_EQ(model.errors.size(), 2u);
}

TEST(TerminalModel, RecordsEverythingItDoesNotKnowAsAnError) {
  const char* const unsafe[] = {
      "\x01",       "\x7f",     "\x07",
      "\x9b",       "\xc2\x9b", "\xe2\x98",
      "\xc0\xaf",   "\x1b[5z",  "\x1b[38;2;1;2;3m",
      "\x1b[1\x01", "\x1bZ",
  };
  for (const char* bytes : unsafe) {
    TerminalModel model(4, 1);
    model.Feed(bytes);
    // A plain letter follows because a cut-off sequence such as e2 98 is not yet wrong by itself;
    // the next byte shows that it was never completed.
    model.Feed("a");
    EXPECT_FALSE(model.errors.empty()) << testing::PrintToString(std::string(bytes));
  }
}

// ncurses scrolls with a region: line feeds, reverse index, insert and delete line move only the
// rows inside it, and vertical moves started inside it stop at its margins.
TEST(TerminalModel, ScrollsOnlyInsideTheScrollRegion) {
  TerminalModel model(3, 5);
  model.Feed("\x1b[?7la\r\nb\r\nc\r\nd\r\ne");
  model.Feed("\x1b[2;4r");
  EXPECT_EQ(model.cursorRow, 0) << "setting the region homes the cursor";
  // Row 3 is the region's bottom, so b leaves at row 1, c and d move up, and a and e stay.
  model.Feed("\x1b[4;1H\n");
  EXPECT_EQ(
      model.RowText(0) + model.RowText(1) + model.RowText(2) + model.RowText(3) + model.RowText(4),
      "a  c  d     e  ");
  EXPECT_EQ(model.scrolls, 1);
  model.Feed("\x1b[2;1H\x1bM");
  EXPECT_EQ(model.RowText(1) + model.RowText(2) + model.RowText(3), "   c  d  ");
  // Insert line pushes x from row 2 to row 3 and drops d, which stood there, instead of moving it
  // on to row 4.
  model.Feed("\x1b[3;1Hx\x1b[L");
  EXPECT_EQ(model.RowText(2) + model.RowText(3), "   x  ");
  model.Feed("\x1b[2;1H\x1b[2M");
  EXPECT_EQ(model.RowText(1) + model.RowText(2) + model.RowText(3), "x        ");
  model.Feed("\x1b[5;1H\x1b[L\n");
  EXPECT_EQ(model.RowText(4), "e  ") << "outside the region insert line does nothing";
  EXPECT_EQ(model.cursorRow, 4) << "and a line feed on the last row below it does not scroll";
  model.Feed("\x1b[3;1H\x1b[9A");
  EXPECT_EQ(model.cursorRow, 1);
  model.Feed("\x1b[9B");
  EXPECT_EQ(model.cursorRow, 3);
  model.Feed("\x1b[1;1H\x1b[9B");
  EXPECT_EQ(model.cursorRow, 3) << "from above the region down stops at its bottom too";
  model.Feed("\x1b[r\x1b[5;1H\n");
  EXPECT_EQ(model.RowText(0) + model.RowText(3), "x  e  ") << "the whole screen scrolls again";
  // Two line feeds have scrolled; the reverse index and the inserted and deleted lines between
  // them were not counted.
  EXPECT_EQ(model.scrolls, 2);
  EXPECT_TRUE(model.errors.empty()) << model.errors.front();
}

TEST(TerminalModel, TakesAnEmptyScrollRegionOrOriginModeForAnError) {
  // A region needs at least two rows with the top above the bottom, so 3;3 and 4;2 fail even
  // though both fit on five rows.
  for (const char* bytes : {"\x1b[3;3r", "\x1b[4;2r", "\x1b[1;2;3r", "\x1b[?6h"}) {
    TerminalModel model(4, 5);
    model.Feed(bytes);
    EXPECT_FALSE(model.errors.empty()) << testing::PrintToString(std::string(bytes));
  }
}

}  // namespace termflag
