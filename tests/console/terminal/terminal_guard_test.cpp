#include "console/terminal/terminal_guard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/termflag_error.h"
#include "pseudo_terminal_test.h"

namespace termflag {

class TerminalGuardTest : public PseudoTerminalTest {};

TEST_F(TerminalGuardTest, HoldsTheTerminalInRawModeAndGivesBackItsSettingsAndModes) {
  EXPECT_EXIT(
      {
        UseTerminal();
        {
          TerminalGuard guard;
          termios raw{};
          tcgetattr(STDIN_FILENO, &raw);
          if ((raw.c_lflag & (ICANON | ECHO)) != 0 ||
              (raw.c_lflag & (ISIG | NOFLSH)) != (ISIG | NOFLSH)) {
            _exit(2);
          }
          guard.RecordChange("", "<first>");
          guard.RecordChange("", "<second>");
          const char frame[] = "frame";
          guard.Write(frame, sizeof frame - 1, 1000);
        }
        _exit(SettingsAsBefore() ? 0 : 3);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(WrittenAtLeast(20), "frame<second><first>");
}

TEST_F(TerminalGuardTest, RefusesASecondGuardWhileTheFirstLives) {
  EXPECT_EXIT(
      {
        UseTerminal();
        TerminalGuard guard;
        try {
          TerminalGuard second;
          _exit(2);
        } catch (const TermflagError&) {
        }
        // The refused one left the first one's hold alone.
        _exit(SettingsAsBefore() ? 3 : 0);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(TerminalGuardTest, AnEndingSignalGivesTheTerminalBackAndThenEndsTheProgram) {
  for (const int number : {SIGTERM, SIGINT, SIGHUP, SIGSEGV}) {
    SCOPED_TRACE(strsignal(number));
    EXPECT_EXIT(
        {
          UseTerminal();
          TerminalGuard guard;
          guard.RecordChange("", "<restore>");
          raise(number);
          _exit(0);
        },
        testing::KilledBySignal(number), "");
    EXPECT_EQ(WrittenAtLeast(9), "<restore>");
    EXPECT_TRUE(SettingsAsBefore());
  }
}

TEST_F(TerminalGuardTest, ASignalIgnoredFromTheStartStaysIgnored) {
  EXPECT_EXIT(
      {
        UseTerminal();
        signal(SIGINT, SIG_IGN);
        TerminalGuard guard;
        raise(SIGINT);
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(TerminalGuardTest, AResizeIsReportedOnce) {
  EXPECT_EXIT(
      {
        UseTerminal();
        TerminalGuard guard;
        if (guard.TakeResize()) {
          _exit(2);
        }
        raise(SIGWINCH);
        raise(SIGWINCH);
        if (!guard.TakeResize()) {
          _exit(3);
        }
        _exit(guard.TakeResize() ? 4 : 0);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(TerminalGuardTest, InputIsReportedWhenItArrives) {
  EXPECT_EXIT(
      {
        UseTerminal();
        TerminalGuard guard;
        // The first look asks the terminal whatever has come before.
        if (!guard.TakeInputArrival()) {
          _exit(2);
        }
        if (guard.TakeInputArrival()) {
          _exit(3);
        }
        // Typed on the terminal: the guard hears of it, within a deadline.
        if (write(master, "q", 1) != 1) {
          _exit(4);
        }
        bool arrived = false;
        for (int waited = 0; waited < 5000 && !arrived; ++waited) {
          arrived = guard.TakeInputArrival();
          if (!arrived) {
            usleep(1000);
          }
        }
        if (!arrived || guard.TakeInputArrival()) {
          _exit(5);
        }
        // Input left unread is reported again.
        guard.KeepInputArrival();
        _exit(guard.TakeInputArrival() ? 0 : 6);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace termflag
