#include "console/terminal/terminal_type.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace termflag {
namespace {

struct TypeCase {
  const char* term;
  bool refused;
  const char* manPageWord;  // how the man page names a refused value
};

const TypeCase kCases[] = {
    {nullptr, true, "Unset"}, {"", true, "empty"},   {"dumb", true, "dumb"},
    {"xterm", false, ""},     {"screen", false, ""}, {"tmux-256color", false, ""},
    {"linux", false, ""},     {"vt100", false, ""},  {"xterm-256color", false, ""},
};

std::string Shown(const TypeCase& c) {
  return c.term == nullptr ? "(unset)" : "'" + std::string(c.term) + "'";
}

}  // namespace

TEST(TerminalType, RefusesOnlyATerminalThatSaysItTakesNoSequences) {
  for (const TypeCase& c : kCases) {
    SCOPED_TRACE(Shown(c));
    const std::string problem = TerminalTypeProblem(c.term);
    EXPECT_EQ(!problem.empty(), c.refused) << problem;
    if (c.refused) {
      EXPECT_EQ(problem.rfind("TERM is ", 0), 0u) << problem;
    }
  }
}

#ifndef _WIN32
// termflag(1), the POSIX program's page, says what TERM does: each value refused, and that any
// other is taken.
TEST(TerminalType, TheManPageSaysWhatIsRefused) {
  std::ifstream page(TERMFLAG_MAN_PAGE);
  ASSERT_TRUE(page) << TERMFLAG_MAN_PAGE;
  std::stringstream text;
  text << page.rdbuf();
  const std::string whole = text.str();
  const std::size_t start = whole.find("\n.B TERM\n");
  ASSERT_NE(start, std::string::npos) << "no TERM entry";
  // The entry ends where the next entry or section begins.
  const std::size_t end = std::min(whole.find("\n.TP", start + 1), whole.find("\n.SH", start));
  const std::string entry = whole.substr(start, end - start);
  for (const TypeCase& c : kCases) {
    if (c.refused) {
      EXPECT_NE(entry.find(c.manPageWord), std::string::npos) << Shown(c) << " in" << entry;
    }
  }
  EXPECT_NE(entry.find("Any other value is taken"), std::string::npos) << entry;
}
#endif

}  // namespace termflag
