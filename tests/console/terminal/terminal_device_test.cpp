// The terminal device's input and output policy on a pseudo-terminal: a test for each rule that
// the rest of the suite would let a change break unseen.
#include "console/terminal/terminal_device.h"

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/size_notice.h"
#include "console/ansi/terminal_sequences.h"
#include "pseudo_terminal_test.h"
#include "testing/terminal_model/frame_check.h"
#include "testing/terminal_model/terminal_model.h"

namespace termflag {

namespace {

constexpr int32_t kWidth = 100;
constexpr int32_t kHeight = 60;

// A grid whose every cell has other colours than its neighbour's, so that its frame is far more
// bytes than a pseudo-terminal holds.
std::vector<ConsoleCell> ColourfulGrid(int32_t width, int32_t height) {
  std::vector<ConsoleCell> cells(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (size_t i = 0; i < cells.size(); ++i) {
    cells[i] = ConsoleCell{static_cast<char>('A' + i % 26), 0, static_cast<uint16_t>(i * 7 % 256)};
  }
  return cells;
}

bool Ignored(int number) {
  struct sigaction action {};
  return sigaction(number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

// A reader of the pseudo-terminal's master on a thread of its own, for a child that writes more
// than the pseudo-terminal holds: it feeds a terminal model with everything written.
class MasterReader {
 public:
  MasterReader(int master, int32_t width, int32_t height)
      : master(master), screen(width, height), thread([this] { Run(); }) {}
  ~MasterReader() {
    stop = true;
    thread.join();
  }
  MasterReader(const MasterReader&) = delete;
  MasterReader& operator=(const MasterReader&) = delete;

  // Whether the screen shows the grid, within five seconds.
  bool Shows(const std::vector<ConsoleCell>& cells, int32_t width, int32_t height) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (FirstFrameDifference(screen, cells.data(), width, height, FrameCheck{}).empty()) {
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }

 private:
  void Run() {
    char buffer[4096];
    while (!stop) {
      pollfd readable{master, POLLIN, 0};
      if (poll(&readable, 1, 20) <= 0) {
        continue;
      }
      const ssize_t count = read(master, buffer, sizeof buffer);
      if (count <= 0) {
        return;
      }
      std::lock_guard<std::mutex> lock(mutex);
      screen.Feed(std::string_view(buffer, static_cast<size_t>(count)));
    }
  }

  int master;
  std::mutex mutex;
  TerminalModel screen;
  std::atomic<bool> stop{false};
  std::thread thread;
};

}  // namespace

class TerminalDeviceTest : public PseudoTerminalTest {
 protected:
  void SetUp() override {
    PseudoTerminalTest::SetUp();
    SetWindowSize(kWidth, kHeight);
  }

  void SetWindowSize(int32_t width, int32_t height) const {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(width);
    size.ws_row = static_cast<unsigned short>(height);
    ASSERT_EQ(ioctl(slave, TIOCSWINSZ, &size), 0);
  }

  bool WindowSizeIs(int32_t width, int32_t height) const {
    winsize size{};
    return ioctl(slave, TIOCGWINSZ, &size) == 0 && size.ws_col == width && size.ws_row == height;
  }

  // In the child: the pseudo-terminal on standard input and output, as a terminal the device takes,
  // of a type whose entry the test brings: one that erases with the background, as the terminal
  // model does.
  void UseDeviceTerminal() const {
    UseTerminal();
    setenv("TERM", "termflag-bce", 1);
    setenv("TERMINFO", TERMFLAG_TERMINFO_FIXTURES, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
  }
};

// The terminal may hold the start of a cut sequence and any part of the frame: the next frame,
// though the grid is unchanged, is all of it again.
TEST_F(TerminalDeviceTest, AFrameAfterAStalledWriteRepaintsAll) {
  const auto presentTwice = [&] {
    const std::vector<ConsoleCell> cells = ColourfulGrid(kWidth, kHeight);
    const GridView grid{cells.data(), kWidth, kHeight, 0, 0};
    TerminalDevice device(TermflagSizeNotice);
    device.Open(ConsoleSize{kWidth, kHeight});
    // Nobody reads the terminal: the write stalls, and the rest of the frame is dropped.
    const auto start = std::chrono::steady_clock::now();
    device.Present(grid);
    if (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
      return 3;  // the whole frame fitted in the terminal: nothing stalled
    }
    MasterReader reader(master, kWidth, kHeight);
    device.Present(grid);
    return reader.Shows(cells, kWidth, kHeight) ? 0 : 2;
  };
  EXPECT_EXIT(
      {
        UseDeviceTerminal();
        _exit(presentTwice());
      },
      testing::ExitedWithCode(0), "");
}

// Input on its way when the terminal goes back would reach the shell as typed text.
TEST_F(TerminalDeviceTest, GivingTheTerminalBackDropsUnreadInput) {
  const auto typeAndGiveBack = [&] {
    {
      TerminalDevice device(TermflagSizeNotice);
      if (write(master, "typed", 5) != 5) {
        return 2;
      }
      int waiting = 0;
      for (int32_t polls = 0; polls < 250 && waiting < 5; ++polls) {
        pollfd readable{STDIN_FILENO, POLLIN, 0};
        poll(&readable, 1, 20);
        ioctl(STDIN_FILENO, FIONREAD, &waiting);
      }
      if (waiting < 5) {
        return 3;
      }
    }
    // The user's settings are canonical, where only whole lines count as waiting.
    termios settings{};
    tcgetattr(STDIN_FILENO, &settings);
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    tcsetattr(STDIN_FILENO, TCSANOW, &settings);
    int waiting = -1;
    ioctl(STDIN_FILENO, FIONREAD, &waiting);
    return waiting == 0 ? 0 : 4;
  };
  EXPECT_EXIT(
      {
        UseDeviceTerminal();
        _exit(typeAndGiveBack());
      },
      testing::ExitedWithCode(0), "");
}

// nohup, or a shell's background job, leaves these ignored: they stay so while the device holds
// the terminal and after.
TEST_F(TerminalDeviceTest, EachSignalIgnoredFromTheStartStaysIgnored) {
  for (const int number : {SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU}) {
    SCOPED_TRACE(strsignal(number));
    EXPECT_EXIT(
        {
          UseDeviceTerminal();
          signal(number, SIG_IGN);
          bool keptWhileHeld = false;
          {
            TerminalDevice device(TermflagSizeNotice);
            keptWhileHeld = Ignored(number);
          }
          _exit(keptWhileHeld && Ignored(number) ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
    WrittenUntil([](const std::string&) { return true; });
  }
}

// A paste can leave more input waiting than one call reads. A pseudo-terminal holds only a few
// KiB, so the flood, all of it waiting at once, comes from a file put in the terminal's place on
// standard input once the device holds the terminal: no arrival is ever heard from a file, so only
// the device's own note of what it left unread brings the rest.
TEST_F(TerminalDeviceTest, InputBeyondOneCallsShareComesLater) {
  const auto readFlood = [&] {
    TerminalDevice device(TermflagSizeNotice);
    std::string flood;
    int32_t reports = 0;
    while (flood.size() <= 3 * 64 * 1024) {
      flood += "\x1b[<32;11;21M";
      ++reports;
    }
    flood += "\x1b[<0;8;10m";
    FILE* input = tmpfile();
    if (input == nullptr || fwrite(flood.data(), 1, flood.size(), input) != flood.size() ||
        fflush(input) != 0 || fseek(input, 0, SEEK_SET) != 0 ||
        dup2(fileno(input), STDIN_FILENO) < 0) {
      return 2;
    }
    std::vector<ConsoleEvent> events;
    for (int32_t calls = 0; calls < 100 && static_cast<int32_t>(events.size()) <= reports;
         ++calls) {
      device.TakeInput(events);
    }
    const bool all = static_cast<int32_t>(events.size()) == reports + 1 &&
                     events.back().kind == ConsoleEvent::Kind::kMouse && events.back().x == 7 &&
                     events.back().y == 9;
    dup2(slave, STDIN_FILENO);
    return all ? 0 : 3;
  };
  EXPECT_EXIT(
      {
        UseDeviceTerminal();
        _exit(readFlood());
      },
      testing::ExitedWithCode(0), "");
}

// The window keeps its size: the device asks for none, neither while it holds the terminal nor
// when it gives it back, and hands the program the window's size.
TEST_F(TerminalDeviceTest, NoWindowSizeRequestAndTheSizeStaysTheUsers) {
  SetWindowSize(80, 24);
  const auto presentAndGiveBack = [] {
    TerminalDevice device(TermflagSizeNotice);
    const ConsoleSize size = device.Open(ConsoleSize{kWidth, kHeight});
    if (size.width != 80 || size.height != 24) {
      _exit(2);
    }
    const std::vector<ConsoleCell> cells(
        static_cast<size_t>(size.width) * static_cast<size_t>(size.height), ConsoleCell{' ', 0, 0});
    device.Present(GridView{cells.data(), size.width, size.height, 0, 0});
  };
  EXPECT_EXIT(
      {
        UseDeviceTerminal();
        presentAndGiveBack();
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
  const std::string written = WrittenUntil([](const std::string& bytes) {
    return bytes.find(kAlternateScreenOff) != std::string::npos;
  });
  ASSERT_NE(written.find(kAlternateScreenOff), std::string::npos);
  TerminalModel screen(80, 24);
  screen.Feed(written);
  for (const std::vector<int32_t>& operation : screen.windowOperations) {
    EXPECT_TRUE(operation.empty() || operation[0] != 8) << "a window-size request was sent";
  }
  EXPECT_TRUE(WindowSizeIs(80, 24));
}

// A resize signal that brings no new size leaves the screen as it is: nothing is sent again, so a
// terminal sent many does not flash. A continue after a stop leaves unknown what the terminal
// shows: the next frame is all of it again, at the same size.
TEST_F(TerminalDeviceTest, OnlyANewSizeOrAContinueRepaints) {
  SetWindowSize(80, 24);
  const auto presentAfterSignals = [] {
    TerminalDevice device(TermflagSizeNotice);
    const ConsoleSize size = device.Open(ConsoleSize{kWidth, kHeight});
    std::vector<ConsoleCell> cells(static_cast<size_t>(size.width) * size.height,
                                   ConsoleCell{' ', 0, 0});
    for (size_t i = 0; i < 5; ++i) {
      cells[i] = ConsoleCell{"HELLO"[i], 0, 15};
    }
    const GridView grid{cells.data(), size.width, size.height, 0, 0};
    device.Present(grid);
    for (const int signalNumber : {SIGWINCH, SIGCONT}) {
      raise(signalNumber);
      // Marks in the stream where the frame after each signal begins.
      const char mark[] = "|after a signal|";
      if (write(STDOUT_FILENO, mark, sizeof mark - 1) != static_cast<ssize_t>(sizeof mark - 1)) {
        _exit(3);
      }
      device.Present(grid);
    }
  };
  EXPECT_EXIT(
      {
        UseDeviceTerminal();
        presentAfterSignals();
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
  const std::string written = WrittenUntil([](const std::string& bytes) {
    return bytes.find(kAlternateScreenOff) != std::string::npos;
  });
  const std::string mark = "|after a signal|";
  const size_t afterResize = written.find(mark);
  ASSERT_NE(afterResize, std::string::npos) << written;
  const size_t afterContinue = written.find(mark, afterResize + mark.size());
  ASSERT_NE(afterContinue, std::string::npos) << written;
  EXPECT_EQ(written.substr(afterResize + mark.size(), afterContinue - afterResize - mark.size()),
            "")
      << "an unchanged size repainted";
  EXPECT_NE(written.find("HELLO", afterContinue), std::string::npos) << "a continue did not repaint";
}

}  // namespace termflag
