#include "console/terminal/terminal_frame_pause.h"

#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "console/terminal/terminal_device.h"
#include "pseudo_terminal_test.h"

namespace termflag {

namespace {

int64_t MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The signals meant for the pause go to the test's main thread, not to the thread that sends them.
void BlockWindowSignals() {
  sigset_t winch;
  sigemptyset(&winch);
  sigaddset(&winch, SIGWINCH);
  pthread_sigmask(SIG_BLOCK, &winch, nullptr);
}

void SetWindowSize(int32_t columns, int32_t rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(STDOUT_FILENO, TIOCSWINSZ, &size);
}

// The window starts at 10 x 4; the device and its pause run in the death test's child, whose exit
// status is the body's.
class TerminalFramePauseTest : public PseudoTerminalTest {
 protected:
  void SetUp() override {
    PseudoTerminalTest::SetUp();
    winsize size{};
    size.ws_col = 10;
    size.ws_row = 4;
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
  }

  void RunInChild(int (*body)(TerminalDevice& device, TerminalFramePause& pause)) {
    EXPECT_EXIT(
        {
          UseTerminal();
          setenv("TERM", "xterm", 1);
          TerminalDevice device(NoNotice);
          TerminalFramePause pause(device);
          _exit(body(device, pause));
        },
        testing::ExitedWithCode(0), "");
  }
};

}  // namespace

// The window is resized while the device pauses, and a signal comes every 10 ms: Wait lasts its
// whole time all the same.
TEST_F(TerminalFramePauseTest, WaitLastsItsWholeTimeThroughSignals) {
  RunInChild([](TerminalDevice& device, TerminalFramePause& pause) {
    device.Open(ConsoleSize{10, 4});
    std::thread signals([] {
      BlockWindowSignals();
      for (int32_t i = 0; i < 20; ++i) {
        const timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        if (i == 5) {
          SetWindowSize(12, 5);
        }
        kill(getpid(), SIGWINCH);
      }
    });
    const int64_t start = MonotonicMilliseconds();
    pause.Wait(300);
    const int64_t waited = MonotonicMilliseconds() - start;
    signals.join();
    return waited >= 300 ? 0 : 2;
  });
}

// A resize ends WaitUntil before its end, whether it comes during the sleep or came before it;
// the device then hands the new size over, and the same end is waited out in full.
TEST_F(TerminalFramePauseTest, WaitUntilEndsAtAResizeAndTheDeviceHandsItOver) {
  RunInChild([](TerminalDevice& device, TerminalFramePause& pause) {
    const ConsoleSize opened = device.Open(ConsoleSize{100, 60});
    if (opened.width != 10 || opened.height != 4) {
      return 2;
    }
    const std::vector<ConsoleCell> cells(40, ConsoleCell{'x', 0, 0x0F});
    device.Present(GridView{cells.data(), 10, 4, 0, 0});
    const auto far = FramePause::Clock::now() + std::chrono::seconds(20);
    std::thread resize([] {
      BlockWindowSignals();
      const timespec pause{0, 50 * 1000 * 1000};
      nanosleep(&pause, nullptr);
      SetWindowSize(12, 5);
      kill(getpid(), SIGWINCH);
    });
    const bool whole = pause.WaitUntil(far);
    resize.join();
    std::vector<ConsoleEvent> events;
    device.TakeInput(events);
    if (whole || events.empty() || events[0].kind != ConsoleEvent::Kind::kResize ||
        events[0].width != 12 || events[0].height != 5) {
      return 3;
    }
    // A resize signalled before the pause began ends it at once.
    SetWindowSize(14, 6);
    kill(getpid(), SIGWINCH);
    if (pause.WaitUntil(far)) {
      return 4;
    }
    events.clear();
    device.TakeInput(events);
    if (events.size() != 1 || events[0].width != 14 || events[0].height != 6) {
      return 5;
    }
    const int64_t start = MonotonicMilliseconds();
    const bool ended = pause.WaitUntil(FramePause::Clock::now() + std::chrono::milliseconds(200));
    return ended && MonotonicMilliseconds() - start >= 200 ? 0 : 6;
  });
}

}  // namespace termflag
