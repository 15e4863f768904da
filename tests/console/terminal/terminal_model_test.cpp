/*
 * Feeds byte strings to small models and checks the cells, cursor, modes and errors they leave.
 * Later Feed calls in a test continue from the state earlier ones left. The first three tests also
 * require an empty error list; the last requires a filled one.
 */
#include "terminal_model.h"

#include <gtest/gtest.h>

// The model is the oracle of the encoder's tests: these pin the behaviours those rely on.
TEST(TerminalModel, KeepsTheCursorInTheLastColumnWithAutoWrapOff) {
  TerminalModel model(4, 2);
  // With wrapping off, d, e and f overwrite one another in column 3, leaving "abcf".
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
  // After "xyz" the cursor is in column 3; one step back and an erase of 4 clear columns 2 to 5,
  // so z goes and column 6 keeps its default background.
  model.Feed("\x1b[2;3Hab\x1b[3Cc\r\n\x1b[95;44mx\x1b[0;41m\x1b[Hxyz\x1b[D\x1b[4X");
  EXPECT_EQ(model.RowText(0), "xy        ");
  EXPECT_EQ(model.RowText(1), "  ab   c  ");
  EXPECT_EQ(model.At(0, 2).codePoint, U'x');
  EXPECT_EQ(model.At(0, 2).ShownForeground(), 13);
  EXPECT_EQ(model.At(0, 2).ShownBackground(), 4);
  EXPECT_EQ(model.At(2, 0).ShownBackground(), 1) << "ECH fills with the current background";
  EXPECT_EQ(model.At(6, 0).ShownBackground(), -1);
  // Row 1 moves up to row 0.
  model.Feed("\x1b[3;10H\n");
  EXPECT_EQ(model.scrolls, 1) << "a line feed on the last row scrolls";
  EXPECT_EQ(model.RowText(0), "  ab   c  ");
  EXPECT_TRUE(model.errors.empty());
}

TEST(TerminalModel, DecodesUtf8AndTracksModesAndSynchronizedUpdates) {
  TerminalModel model(4, 1);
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
    // A cut UTF-8 sequence such as e2 98 shows as broken only when a byte that cannot continue it
    // follows.
    model.Feed("a");
    EXPECT_FALSE(model.errors.empty()) << testing::PrintToString(std::string(bytes));
  }
}
