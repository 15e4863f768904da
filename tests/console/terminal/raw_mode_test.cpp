/*
 * Checks three functions that take terminal settings and return changed ones, so no terminal is
 * needed. The starting settings are the opposite of raw mode in the flags that have to change, so
 * a function that returned its input would fail.
 */
#include "console/terminal/raw_mode.h"

#include <gtest/gtest.h>

namespace termflag {

// A terminal as a shell leaves it: cooked, echoing, translating.
static termios Cooked() {
  termios settings{};
  settings.c_iflag = ICRNL | IXON | IXOFF | BRKINT | IMAXBEL;
  settings.c_oflag = OPOST | ONLCR;
  settings.c_cflag = CREAD | CS7 | PARENB | HUPCL;
  settings.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
  // VMIN, VTIME and the 7-bit size with parity above differ from what raw mode sets, so values
  // merely carried over are noticed.
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 5;
  settings.c_cc[VINTR] = 3;
  return settings;
}

TEST(RawMode, TurnsOffLineDisciplineButKeepsSignalKeys) {
  const termios raw = RawMode(Cooked());
  EXPECT_TRUE(raw.c_lflag & ISIG) << "Ctrl+C must still interrupt";
  EXPECT_TRUE(raw.c_lflag & NOFLSH) << "Ctrl+C must not discard the output still queued";
  EXPECT_EQ(raw.c_cc[VINTR], 3);
  EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | IEXTEN));
  EXPECT_FALSE(raw.c_iflag & (ICRNL | IXON | IXOFF | BRKINT));
  EXPECT_FALSE(raw.c_oflag & OPOST) << "a line feed must stay a line feed";
  // The size is a field of several bits, so it is masked and compared as a whole.
  EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_FALSE(raw.c_cflag & PARENB);
  EXPECT_TRUE(raw.c_cflag & CREAD);
  EXPECT_TRUE(raw.c_cflag & HUPCL);
  // With VMIN 1 and VTIME 0 a blocking read waits for at least one byte, with no time limit.
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
}

TEST(RawMode, OutputModeChangesOnlyOutputProcessing) {
  const termios cooked = Cooked();
  const termios raw = RawOutputMode(cooked);
  EXPECT_FALSE(raw.c_oflag & OPOST);
  // Input and local flags pass through unchanged, so echo and line editing stay on.
  EXPECT_EQ(raw.c_iflag, cooked.c_iflag);
  EXPECT_EQ(raw.c_lflag, cooked.c_lflag);
  EXPECT_EQ(raw.c_cflag, cooked.c_cflag);
}

TEST(RawMode, EndingModeTakesInterruptCharactersAsBytesAndChangesNothingElse) {
  const termios raw = RawMode(Cooked());
  const termios ending = EndingMode(raw);
  EXPECT_FALSE(ending.c_lflag & ISIG);
  // Adding ISIG back has to give exactly the raw flags, which shows that no other local flag
  // changed.
  EXPECT_EQ(ending.c_lflag | ISIG, raw.c_lflag);
  EXPECT_EQ(ending.c_iflag, raw.c_iflag);
  EXPECT_EQ(ending.c_oflag, raw.c_oflag);
  EXPECT_EQ(ending.c_cflag, raw.c_cflag);
}

}  // namespace termflag
