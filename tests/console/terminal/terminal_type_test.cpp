#include "console/terminal/terminal_type.h"

#include <gtest/gtest.h>

namespace termflag {

struct TypeCase {
  const char* term;
  bool refused;
};

TEST(TerminalType, RefusesOnlyATerminalThatSaysItTakesNoSequences) {
  const TypeCase cases[] = {
      {nullptr, true},  {"", true},        {"dumb", true},
      {"xterm", false}, {"screen", false}, {"tmux-256color", false},
      {"linux", false}, {"vt100", false},  {"xterm-256color", false},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.term == nullptr ? "(unset)" : c.term);
    const std::string problem = TerminalTypeProblem(c.term);
    EXPECT_EQ(!problem.empty(), c.refused) << problem;
    if (c.refused) {
      EXPECT_EQ(problem.rfind("TERM is ", 0), 0u) << problem;
    }
  }
}

}  // namespace termflag
