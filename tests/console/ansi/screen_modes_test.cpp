#include "console/ansi/screen_modes.h"

#include <gtest/gtest.h>

#include "testing/terminal_model/terminal_model.h"

namespace termflag {

struct ModeSetCase {
  ScreenModeSet set;
  bool alternateScreen;
  bool mouse;
};

// Each set, played on the terminal model: on sets exactly its modes, off gives every one back.
TEST(ScreenModes, EachSetTakesItsModesAndGivesThemAllBack) {
  const ModeSetCase cases[] = {
      {ScreenModeSet::kInteractive, true, true},
      {ScreenModeSet::kWithoutInput, true, false},
      {ScreenModeSet::kRecording, false, false},
  };
  for (const ModeSetCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.set));
    TerminalModel model(10, 3);
    model.Feed(ScreenModesOn(c.set));
    ASSERT_TRUE(model.errors.empty()) << model.errors.front();
    EXPECT_EQ(model.alternateScreen, c.alternateScreen);
    EXPECT_FALSE(model.cursorVisible);
    EXPECT_FALSE(model.autoWrap);
    EXPECT_EQ(model.privateModes.count(1002) == 1 && model.privateModes[1002], c.mouse);
    EXPECT_EQ(model.privateModes.count(1006) == 1 && model.privateModes[1006], c.mouse);

    model.Feed("\x1b[1;31;44m");
    model.Feed(ScreenModesOff(c.set));
    ASSERT_TRUE(model.errors.empty()) << model.errors.front();
    EXPECT_FALSE(model.alternateScreen);
    EXPECT_TRUE(model.cursorVisible);
    EXPECT_TRUE(model.autoWrap);
    EXPECT_FALSE(model.privateModes[1002]);
    EXPECT_FALSE(model.privateModes[1006]);
    EXPECT_EQ(model.pen.attributes, 0);
    EXPECT_EQ(model.pen.foreground, -1);
    EXPECT_EQ(model.pen.background, -1);
  }
}

// The alternate screen is left last, so that the modes are given back on the screen they were
// set on. Giving back ends no synchronized update: none is open after a whole frame, and a terminal
// that takes an end outside one reports it.
TEST(ScreenModes, GiveBackInTheReverseOrderAndEndNoUpdate) {
  EXPECT_EQ(ScreenModesOn(ScreenModeSet::kInteractive),
            "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?1002h\x1b[?1006h");
  EXPECT_EQ(ScreenModesOff(ScreenModeSet::kInteractive),
            "\x1b[0m\x1b[?1006l\x1b[?1002l\x1b[?7h\x1b[?25h\x1b[?1049l");
  TerminalModel model(10, 3);
  model.Feed(ScreenModesOn(ScreenModeSet::kInteractive) + "\x1b[?2026hframe\x1b[?2026l");
  model.Feed(ScreenModesOff(ScreenModeSet::kInteractive));
  ASSERT_TRUE(model.errors.empty()) << model.errors.front();
  EXPECT_FALSE(model.synchronized);
  EXPECT_FALSE(model.alternateScreen);
}

}  // namespace termflag
