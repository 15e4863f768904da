/*
 * Checks the cursor and erase sequences in two ways: the length predicted for a sequence against
 * the bytes appended, and several sequences gathered in one string against their exact text.
 */
#include "console/ansi/terminal_sequences.h"

#include <gtest/gtest.h>

#include <string>

namespace termflag {

// The encoder chooses moves by these lengths: they must be the lengths of what is written.
TEST(TerminalSequences, LengthsMatchWhatIsAppended) {
  for (int32_t row = 0; row < 120; row += 7) {
    for (int32_t column = 0; column < 1200; column += 13) {
      std::string out;
      AppendCursorPosition(out, column, row);
      ASSERT_EQ(static_cast<int32_t>(out.size()), CursorPositionLength(column, row)) << out;
    }
  }
  // The counts sit on both sides of each change in digits: 9 to 10 and 99 to 100 add a byte.
  for (int32_t count : {1, 2, 9, 10, 99, 100, 32767}) {
    std::string out;
    AppendCursorForward(out, count);
    EXPECT_EQ(static_cast<int32_t>(out.size()), CountedSequenceLength(count));
  }
}

TEST(TerminalSequences, WritesOneBasedParametersAndLeavesOutDefaults) {
  std::string out;
  AppendCursorPosition(out, 0, 0);
  AppendCursorPosition(out, 0, 4);
  AppendCursorPosition(out, 9, 0);
  AppendCursorForward(out, 1);
  AppendCursorBack(out, 12);
  AppendCursorUp(out, 3);
  AppendCursorDown(out, 1);
  AppendEraseCharacters(out, 40);
  // Row comes before column: column 9, row 0 gives 1;10.
  EXPECT_EQ(out, "\x1b[H\x1b[5H\x1b[1;10H\x1b[C\x1b[12D\x1b[3A\x1b[B\x1b[40X");
}

}  // namespace termflag
