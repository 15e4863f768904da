/*
 * Checks the fixed-size buffer of sequences that give a terminal back: a new one goes in front, so
 * sending the text in order undoes the newest change first.
 */
#include "console/terminal/restore_sequence.h"

#include <gtest/gtest.h>

#include <string>

namespace termflag {

TEST(RestoreSequence, UndoesTheNewestChangeFirst) {
  RestoreSequence sequence;
  EXPECT_EQ(sequence.View(), "");
  EXPECT_TRUE(sequence.Register("\x1b[?1049l"));
  EXPECT_TRUE(sequence.Register("\x1b[?25h"));
  EXPECT_TRUE(sequence.Register("\x1b[?1002l"));
  EXPECT_EQ(sequence.View(), "\x1b[?1002l\x1b[?25h\x1b[?1049l");
}

TEST(RestoreSequence, RefusesWhatDoesNotFitAndKeepsWhatItHas) {
  RestoreSequence sequence;
  // Leaves room for three bytes: four are refused whole, and three then fill the buffer exactly.
  const std::string chunk(RestoreSequence::kCapacity - 3, 'a');
  EXPECT_TRUE(sequence.Register(chunk));
  EXPECT_FALSE(sequence.Register("bcde"));
  EXPECT_EQ(sequence.View(), chunk);
  EXPECT_TRUE(sequence.Register("bcd"));
  EXPECT_EQ(sequence.View(), "bcd" + chunk);
}

}  // namespace termflag
