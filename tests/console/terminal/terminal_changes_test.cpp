#include "console/terminal/terminal_changes.h"

#include <gtest/gtest.h>

#include <string>

#include "base/termflag_error.h"

namespace termflag {

TEST(TerminalChanges, UndoesTheNewestChangeFirstAndRedoesTheOldestFirst) {
  TerminalChanges changes;
  EXPECT_EQ(changes.Undo(), "");
  EXPECT_EQ(changes.Redo(), "");
  changes.Record("\x1b[?1049h", "\x1b[?1049l");
  changes.Record("", "\x1b[?25h");
  changes.Record("\x1b[?1002h", "\x1b[?1002l");
  EXPECT_EQ(changes.Undo(), "\x1b[?1002l\x1b[?25h\x1b[?1049l");
  EXPECT_EQ(changes.Redo(), "\x1b[?1049h\x1b[?1002h");
}

struct OverflowCase {
  const char* name;
  size_t redo;
  size_t undo;
};

// Either half full: the change is refused whole, and what was recorded stays as it was, so that
// the terminal is still given back all the changes that were made.
TEST(TerminalChanges, RefusesAChangeThatDoesNotFitAndKeepsWhatItHas) {
  const size_t room = TerminalChanges::kCapacity - 3;
  const OverflowCase cases[] = {
      {"the redo does not fit", 4, 3},
      {"the undo does not fit", 3, 4},
      {"neither fits", 4, 4},
  };
  for (const OverflowCase& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalChanges changes;
    changes.Record(std::string(room, 'r'), std::string(room, 'u'));
    EXPECT_THROW(changes.Record(std::string(c.redo, 'R'), std::string(c.undo, 'U')), TermflagError);
    EXPECT_EQ(changes.Redo(), std::string(room, 'r'));
    EXPECT_EQ(changes.Undo(), std::string(room, 'u'));
    changes.Record("RRR", "UUU");
    EXPECT_EQ(changes.Redo(), std::string(room, 'r') + "RRR");
    EXPECT_EQ(changes.Undo(), "UUU" + std::string(room, 'u'));
  }
}

}  // namespace termflag
