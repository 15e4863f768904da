/*
 * Opens a fresh pseudo-terminal pair for each test and closes it afterwards. SetUp records the
 * slave's settings before any code under test runs, and SettingsAsBefore compares with that
 * record. Output is read from the master by polling, so missing output leads to a short result
 * instead of a hang.
 */
#include "pseudo_terminal_test.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace termflag {

int32_t NoNotice(char*, int32_t, int32_t, int32_t, int32_t, int32_t) {
  return 0;
}

void PseudoTerminalTest::SetUp() {
  // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test process.
  master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  // The slave can be opened only once access is granted and the pair is unlocked.
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  ASSERT_EQ(tcgetattr(slave, &original), 0);
}

void PseudoTerminalTest::TearDown() {
  for (int descriptor : {master, slave}) {
    // A descriptor is still -1 if SetUp failed before opening it.
    if (descriptor >= 0) {
      close(descriptor);
    }
  }
}

void PseudoTerminalTest::UseTerminal() const {
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
}

std::string PseudoTerminalTest::WrittenUntil(
    const std::function<bool(const std::string&)>& enough) const {
  std::string bytes;
  char buffer[4096];
  // At most 250 polls of up to 20 ms make the five seconds. Once enough holds, the timeout is 0
  // and the loop ends when nothing more is ready.
  for (int32_t polls = 0; polls < 250; ++polls) {
    const bool wait = !enough(bytes);
    pollfd readable{master, POLLIN, 0};
    if (poll(&readable, 1, wait ? 20 : 0) <= 0) {
      if (wait) {
        continue;
      }
      break;
    }
    const ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) {
      break;
    }
    bytes.append(buffer, static_cast<size_t>(count));
  }
  return bytes;
}

std::string PseudoTerminalTest::WrittenAtLeast(size_t count) const {
  return WrittenUntil([count](const std::string& bytes) { return bytes.size() >= count; });
}

bool PseudoTerminalTest::SettingsAsBefore() const {
  termios now{};
  return tcgetattr(slave, &now) == 0 && now.c_iflag == original.c_iflag &&
         now.c_oflag == original.c_oflag && now.c_cflag == original.c_cflag &&
         now.c_lflag == original.c_lflag &&
         std::memcmp(now.c_cc, original.c_cc, sizeof now.c_cc) == 0;
}

}  // namespace termflag
