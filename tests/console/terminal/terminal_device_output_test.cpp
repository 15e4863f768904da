#include "console/terminal/terminal_device.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/ansi/terminal_sequences.h"
#include "pseudo_terminal_test.h"
#include "testing/terminal_model/terminal_model.h"

namespace termflag {

namespace {

constexpr int32_t kWidth = 20;
constexpr int32_t kHeight = 5;
constexpr int32_t kFrames = 3;

class TerminalDeviceOutputTest : public PseudoTerminalTest {
 protected:
  void SetUp() override {
    PseudoTerminalTest::SetUp();
    winsize size{};
    size.ws_col = kWidth;
    size.ws_row = kHeight;
    ASSERT_EQ(ioctl(slave, TIOCSWINSZ, &size), 0);
  }

  // In the child: the device on the terminal shows kFrames frames, each unlike the last.
  void ShowFrames(TerminalDevice& device) const {
    device.Open(ConsoleSize{kWidth, kHeight});
    std::vector<ConsoleCell> cells(static_cast<size_t>(kWidth) * kHeight, ConsoleCell{' ', 0, 15});
    for (int32_t frame = 0; frame < kFrames; ++frame) {
      cells[static_cast<size_t>(frame)] = ConsoleCell{'*', 0, 14};
      device.Present(GridView{cells.data(), kWidth, kHeight, 0, 0});
    }
  }
};

// A terminal of the test's own kind: a compiled entry of the reader's fixtures.
void UseFixtureTerminalType() {
  setenv("TERM", "termflag-plain", 1);
  setenv("TERMINFO", TERMFLAG_TERMINFO_FIXTURES, 1);
}

struct GiveBackCase {
  const char* what;
  int signal;  // 0: the device is destroyed
};

}  // namespace

// Every frame is one whole synchronized update, and giving the terminal back ends none: a terminal
// that logs an end outside an update (kitty does) has nothing to say at the end of the program.
TEST_F(TerminalDeviceOutputTest, EveryUpdateEndedMatchesOneBegunThroughToTheEnd) {
  const GiveBackCase cases[] = {
      {"destroyed", 0},
      {"ended by SIGTERM", SIGTERM},
      {"ended by SIGHUP", SIGHUP},
  };
  for (const GiveBackCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto run = [&] {
      UseTerminal();
      UseFixtureTerminalType();
      TerminalDevice device(NoNotice);
      ShowFrames(device);
      if (c.signal != 0) {
        raise(c.signal);
      }
    };
    if (c.signal != 0) {
      EXPECT_EXIT(run(), testing::KilledBySignal(c.signal), "");
    } else {
      EXPECT_EXIT(
          {
            run();
            _exit(0);
          },
          testing::ExitedWithCode(0), "");
    }
    const std::string written = WrittenUntil([](const std::string& bytes) {
      return bytes.size() >= kAlternateScreenOff.size() &&
             bytes.compare(bytes.size() - kAlternateScreenOff.size(), kAlternateScreenOff.size(),
                           kAlternateScreenOff) == 0;
    });
    TerminalModel model(kWidth, kHeight);
    model.Feed(written);
    EXPECT_TRUE(model.errors.empty()) << model.errors.front();
    EXPECT_EQ(model.synchronizedUpdates, kFrames);
    EXPECT_FALSE(model.synchronized);
    EXPECT_FALSE(model.alternateScreen);
  }
}

// An unchanged grid sends nothing, unless it asks for a repaint: then the terminal is cleared and
// sent every cell, which mends whatever else wrote over it.
TEST_F(TerminalDeviceOutputTest, AGridThatAsksForARepaintIsSentWhole) {
  const auto presentUnchanged = [&] {
    UseTerminal();
    UseFixtureTerminalType();
    TerminalDevice device(NoNotice);
    device.Open(ConsoleSize{kWidth, kHeight});
    std::vector<ConsoleCell> cells(static_cast<size_t>(kWidth) * kHeight, ConsoleCell{'.', 0, 15});
    GridView grid{cells.data(), kWidth, kHeight, 0, 0};
    device.Present(grid);
    device.Present(grid);
    grid.repaint = true;
    device.Present(grid);
    grid.repaint = false;
    device.Present(grid);
  };
  EXPECT_EXIT(
      {
        presentUnchanged();
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
  const std::string written = WrittenUntil([](const std::string& bytes) {
    return bytes.find(kAlternateScreenOff) != std::string::npos;
  });
  TerminalModel model(kWidth, kHeight);
  const size_t secondUpdate =
      written.find(kSynchronizedUpdateBegin, written.find(kSynchronizedUpdateEnd));
  ASSERT_NE(secondUpdate, std::string::npos) << "no second frame";
  model.Feed(written.substr(0, secondUpdate));
  EXPECT_EQ(model.synchronizedUpdates, 1);
  model.Feed("\x1b[Hwritten over");
  // Up to the end of the repaint: the alternate screen is left after it.
  const size_t secondEnd = written.find(kSynchronizedUpdateEnd, secondUpdate);
  ASSERT_NE(secondEnd, std::string::npos);
  model.Feed(
      written.substr(secondUpdate, secondEnd + kSynchronizedUpdateEnd.size() - secondUpdate));
  EXPECT_TRUE(model.errors.empty()) << model.errors.front();
  EXPECT_EQ(model.synchronizedUpdates, 2);
  EXPECT_EQ(model.RowText(0), std::string(kWidth, '.'));
  EXPECT_EQ(written.find(kSynchronizedUpdateBegin, secondEnd), std::string::npos)
      << "a repaint is asked for one presentation";
}

}  // namespace termflag
