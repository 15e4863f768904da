#pragma once

#include <termios.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace termflag {

// A size notice of no text, for a terminal device in tests that never show it a grid larger than
// its window.
int32_t NoNotice(char* text, int32_t capacity, int32_t gridWidth, int32_t gridHeight,
                 int32_t terminalWidth, int32_t terminalHeight);

// A pseudo-terminal of the test's own, for code that needs a terminal on standard input and output.
// That code runs in a child process forked by a death test (the fast style, which forks without
// running the test again, so that the child shares this pseudo-terminal), after UseTerminal; the
// test then reads what reached the terminal from the master, and its settings from the slave.
class PseudoTerminalTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // In the child: the pseudo-terminal becomes standard input and output.
  void UseTerminal() const;

  // What reached the terminal since the last call: waits until enough holds of it (the
  // pseudo-terminal passes bytes on a moment after they were written), for at most five seconds,
  // then takes what else is there.
  std::string WrittenUntil(const std::function<bool(const std::string&)>& enough) const;
  std::string WrittenAtLeast(size_t count) const;

  // The slave's settings are those it had before the test.
  bool SettingsAsBefore() const;

  int master = -1;
  int slave = -1;
  termios original{};
};

}  // namespace termflag
