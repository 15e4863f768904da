#include "console/terminal/terminal_guard.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "base/termflag_error.h"
#include "console/terminal/terminal_changes.h"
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

// How a frame's write was cut short, and what came after it.
struct CutFrameCase {
  const char* what;
  bool takesNothing;  // the terminal took none of it: its bracket never opened
  enum class Then { kNothing, kWholeFrame, kEndingSignal } then;
  const char* after;  // what reached the terminal after the cut frame's bytes
};

// A frame is cut short by a terminal that stops taking bytes: one far larger than the terminal's
// buffer once its opening has gone out, or any frame while the terminal's output is suspended
// (tcflow), before it has. Only a bracket that opened is closed, once, before whatever comes next.
TEST_F(TerminalGuardTest, ClosesWhatACutFrameOpenedAndNothingElse) {
  using Then = CutFrameCase::Then;
  const CutFrameCase cases[] = {
      {"opened, then given back", false, Then::kNothing, "<close><restore>"},
      {"opened, then a whole frame", false, Then::kWholeFrame,
       "<close><open>frame<close><restore>"},
      {"opened, then an ending signal", false, Then::kEndingSignal, "<close><restore>"},
      {"never opened, then given back", true, Then::kNothing, "<restore>"},
      {"never opened, then a whole frame", true, Then::kWholeFrame, "<open>frame<close><restore>"},
  };
  const WriteBracket bracket{6, "<close>"};
  for (const CutFrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto run = [&] {
      UseTerminal();
      TerminalGuard guard;
      guard.RecordChange("", "<restore>");
      if (c.takesNothing) {
        tcflow(STDOUT_FILENO, TCOOFF);
      }
      const std::string cut = "<open>" + std::string(1 << 20, 'x') + "<close>";
      const WriteResult result = guard.Write(cut.data(), cut.size(), 100, bracket);
      if (result.outcome != WriteOutcome::kStalled || (result.written == 0) != c.takesNothing) {
        _exit(2);
      }
      tcflow(STDOUT_FILENO, TCOON);
      // What the terminal took of the cut frame is read here, so that what follows has room.
      char buffer[4096];
      for (size_t drained = 0; drained < result.written;) {
        pollfd readable{master, POLLIN, 0};
        const ssize_t count =
            poll(&readable, 1, 10000) == 1 ? read(master, buffer, sizeof buffer) : 0;
        if (count <= 0) {
          _exit(3);
        }
        drained += static_cast<size_t>(count);
      }
      if (c.then == Then::kWholeFrame) {
        const std::string whole = "<open>frame<close>";
        if (guard.Write(whole.data(), whole.size(), 5000, bracket).outcome !=
            WriteOutcome::kWritten) {
          _exit(4);
        }
      } else if (c.then == Then::kEndingSignal) {
        raise(SIGTERM);
      }
    };
    if (c.then == Then::kEndingSignal) {
      EXPECT_EXIT(run(), testing::KilledBySignal(SIGTERM), "");
    } else {
      EXPECT_EXIT(
          {
            run();
            _exit(0);
          },
          testing::ExitedWithCode(0), "");
    }
    // The restore comes last: all before it is there once it is.
    EXPECT_EQ(WrittenUntil([](const std::string& bytes) {
                return bytes.size() >= 9 && bytes.compare(bytes.size() - 9, 9, "<restore>") == 0;
              }),
              c.after);
  }
}

// A change the guard could not undo is refused before it is made, and what was recorded before it
// is still given back.
TEST_F(TerminalGuardTest, RefusesAChangeItHasNoRoomToUndo) {
  EXPECT_EXIT(
      {
        UseTerminal();
        {
          TerminalGuard guard;
          guard.RecordChange("", "<restore>");
          try {
            guard.RecordChange("", std::string(TerminalChanges::kCapacity, 'x'));
            _exit(2);
          } catch (const TermflagError&) {
          }
        }
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(WrittenAtLeast(9), "<restore>");
}

struct StopCase {
  int number;
  // Whether the guard gives the terminal back on it: SIGSTOP cannot be caught, so only the SIGCONT
  // that follows it is seen.
  bool givesBack;
};

// Whatever stopped the program, the first write after it continues takes the terminal again: raw
// mode, then the redo of every change. The stops run in a session of their own, whose process group
// no shell controls, where the kernel discards a stop signal after the handler has run.
TEST_F(TerminalGuardTest, AfterAStopTheNextWriteTakesTheTerminalAgain) {
  const StopCase cases[] = {{SIGTSTP, true}, {SIGTTIN, true}, {SIGTTOU, true}, {SIGCONT, false}};
  for (const StopCase& c : cases) {
    SCOPED_TRACE(strsignal(c.number));
    const auto stopAndContinue = [&] {
      TerminalGuard guard;
      guard.RecordChange("<redo>", "<undo>");
      if (c.givesBack) {
        raise(c.number);
        if (WrittenAtLeast(6) != "<undo>" || !SettingsAsBefore()) {
          return 3;
        }
      } else {
        // The shell sets its own settings once the program has stopped.
        tcsetattr(STDIN_FILENO, TCSANOW, &original);
        raise(c.number);
      }
      if (!guard.TakeResize()) {
        return 4;
      }
      const char frame[] = "frame";
      guard.Write(frame, sizeof frame - 1, 1000);
      termios now{};
      tcgetattr(STDIN_FILENO, &now);
      if ((now.c_lflag & (ICANON | ECHO)) != 0) {
        return 5;
      }
      return WrittenAtLeast(11) == "<redo>frame" ? 0 : 6;
    };
    EXPECT_EXIT(
        {
          UseTerminal();
          _exit(setsid() < 0 ? 2 : stopAndContinue());
        },
        testing::ExitedWithCode(0), "");
    // Given back as the guard went.
    EXPECT_EQ(WrittenAtLeast(6), "<undo>");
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
