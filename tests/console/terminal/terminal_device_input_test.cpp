#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "console/terminal/terminal_device.h"
#include "pseudo_terminal_test.h"

namespace termflag {

namespace {

class TerminalDeviceInputTest : public PseudoTerminalTest {};

// On the terminal, which the device makes raw, `master` sends Up and then Esc in one write; ends
// the process with 0 if the device hands over exactly those two keys.
[[noreturn]] void ReadUpThenEsc(int master) {
  TerminalDevice device(NoNotice);
  device.Open(ConsoleSize{10, 4});
  const char keys[] = "\x1b[A\x1b";
  if (write(master, keys, sizeof keys - 1) != static_cast<ssize_t>(sizeof keys - 1)) {
    _exit(2);
  }
  std::vector<ConsoleEvent> events;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (events.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    device.TakeInput(events);
    const timespec pause{0, 5 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  const bool upThenEsc = events.size() == 2 && events[0].key == Key{NamedKey::kUp, 0, false} &&
                         events[1].key == Key{NamedKey::kEscape, 0, false};
  _exit(upThenEsc ? 0 : 1);
}

}  // namespace

// Once the device has read every byte waiting it tells the decoder so: an ESC last among them is
// the Esc key, while one with the rest of its sequence after it is that sequence's key.
TEST_F(TerminalDeviceInputTest, AnEscLastAmongTheBytesWaitingIsTheEscKey) {
  EXPECT_EXIT(
      {
        UseTerminal();
        setenv("TERM", "xterm", 1);
        ReadUpThenEsc(master);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace termflag
