#include "console/terminal/terminal_frame_pause.h"

#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "console/terminal/terminal_device.h"
#include "pseudo_terminal_test.h"

namespace termflag {

namespace {

class TerminalFramePauseTest : public PseudoTerminalTest {};

int32_t NoNotice(char*, int32_t, int32_t, int32_t, int32_t, int32_t) {
  return 0;
}

int64_t MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// How often the bytes contain the erase of the whole screen that begins each repaint.
int32_t Repaints(const std::string& bytes) {
  int32_t count = 0;
  for (size_t at = bytes.find("\x1b[2J"); at != std::string::npos;
       at = bytes.find("\x1b[2J", at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace

// The window is resized while the device pauses, and a signal comes every 10 ms: the pause lasts
// its whole time all the same, and the last frame is shown again at once at the new size.
TEST_F(TerminalFramePauseTest, LastsItsWholeTimeThroughSignalsAndRepaintsAfterAResize) {
  winsize size{};
  size.ws_col = 10;
  size.ws_row = 4;
  ASSERT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
  EXPECT_EXIT(
      {
        UseTerminal();
        setenv("TERM", "xterm", 1);
        TerminalDevice device(NoNotice);
        TerminalFramePause pause(device);
        const std::vector<ConsoleCell> cells(40, ConsoleCell{'x', 0, 0x0F});
        device.Open(ConsoleSize{10, 4});
        device.Present(GridView{cells.data(), 10, 4, 0, 0});
        std::thread signals([] {
          sigset_t winch;
          sigemptyset(&winch);
          sigaddset(&winch, SIGWINCH);
          pthread_sigmask(SIG_BLOCK, &winch, nullptr);
          for (int32_t i = 0; i < 20; ++i) {
            const timespec pause{0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
            if (i == 5) {
              winsize larger{};
              larger.ws_col = 12;
              larger.ws_row = 5;
              ioctl(STDOUT_FILENO, TIOCSWINSZ, &larger);
            }
            kill(getpid(), SIGWINCH);
          }
        });
        const int64_t start = MonotonicMilliseconds();
        pause.Wait(300);
        const int64_t waited = MonotonicMilliseconds() - start;
        signals.join();
        _exit(waited >= 300 ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
  // The first frame, and at least one repaint during the pause.
  const std::string written =
      WrittenUntil([](const std::string& bytes) { return Repaints(bytes) >= 2; });
  EXPECT_GE(Repaints(written), 2);
}

}  // namespace termflag
