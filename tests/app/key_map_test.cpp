/*
 * Checks ActionForKey against a table that pairs a key and a focus state with the command and the
 * two distances it must give. Each row's key is written as a name, which ParseKeyName turns into a
 * Key before the lookup, so the test relies on both functions. Several keys appear once with a
 * focus and once without, because the focus can change their meaning: Left gives kMoveHandle with
 * it and kTurnView without it.
 */
#include "app/key_map.h"

#include <gtest/gtest.h>

#include "console/key.h"
#include "console/key_names.h"

namespace termflag {

namespace {

// For kTurnView and kMoveBall, dx and dy are a drag's distance, with negative dy upwards. For
// kMoveHandle and kHandleToEnd, dx is only a direction, -1 or 1. Every other command expects 0 in
// both.
struct MapCase {
  const char* key;  // by its name
  bool focused;
  KeyCommand command;
  int32_t dx;
  int32_t dy;
};

// Taken from the constant in the program, so the view and ball rows follow a change to the drag
// distance without being edited.
constexpr int32_t kStep = kKeyDragCells;

// clang-format off
constexpr MapCase kCases[] = {
    // The focus's keys, and the same keys without a focus.
    {"Tab",         false, KeyCommand::kFocusNext,     0, 0},
    {"Tab",         true,  KeyCommand::kFocusNext,     0, 0},
    {"Shift+Tab",   true,  KeyCommand::kFocusPrevious, 0, 0},
    {"Esc",         true,  KeyCommand::kLeaveFocus,    0, 0},
    {"Esc",         false, KeyCommand::kLeaveFocus,    0, 0},
    {"Left",        true,  KeyCommand::kMoveHandle,    -1, 0},
    {"Right",       true,  KeyCommand::kMoveHandle,    1, 0},
    {"h",           true,  KeyCommand::kMoveHandle,    -1, 0},
    {"L",           true,  KeyCommand::kMoveHandle,    1, 0},
    {"Home",        true,  KeyCommand::kHandleToEnd,   -1, 0},
    {"End",         true,  KeyCommand::kHandleToEnd,   1, 0},
    {"h",           false, KeyCommand::kNone,          0, 0},
    {"Home",        false, KeyCommand::kNone,          0, 0},
    // Without a focus the arrows turn the view as a drag that way would.
    {"Left",        false, KeyCommand::kTurnView,      -kStep, 0},
    {"Right",       false, KeyCommand::kTurnView,      kStep, 0},
    {"Up",          false, KeyCommand::kTurnView,      0, -kStep},
    {"Down",        true,  KeyCommand::kTurnView,      0, kStep},
    // The ball's keys, with a focus or without.
    {"Shift+Left",  true,  KeyCommand::kMoveBall,      -kStep, 0},
    {"Shift+Right", false, KeyCommand::kMoveBall,      kStep, 0},
    {"Shift+Up",    false, KeyCommand::kMoveBall,      0, -kStep},
    {"Shift+Down",  false, KeyCommand::kMoveBall,      0, kStep},
    {"w",           false, KeyCommand::kMoveBall,      0, -kStep},
    {"A",           true,  KeyCommand::kMoveBall,      -kStep, 0},
    {"s",           false, KeyCommand::kMoveBall,      0, kStep},
    {"d",           false, KeyCommand::kMoveBall,      kStep, 0},
    // The run's keys.
    {"Space",       false, KeyCommand::kPause,         0, 0},
    {"r",           true,  KeyCommand::kReset,         0, 0},
    {"R",           false, KeyCommand::kReset,         0, 0},
    {"?",           false, KeyCommand::kToggleHelp,    0, 0},
    {"F1",          true,  KeyCommand::kToggleHelp,    0, 0},
    {"Ctrl+L",      false, KeyCommand::kRepaint,       0, 0},
    {"q",           false, KeyCommand::kQuit,          0, 0},
    {"Q",           true,  KeyCommand::kQuit,          0, 0},
    // Keys like them that do nothing.
    {"Shift+F1",    false, KeyCommand::kNone,          0, 0},
    {"Shift+Home",  true,  KeyCommand::kNone,          0, 0},
    {"Ctrl+Q",      false, KeyCommand::kNone,          0, 0},
    {"Ctrl+R",      false, KeyCommand::kNone,          0, 0},
    {"/",           false, KeyCommand::kNone,          0, 0},
    {"x",           true,  KeyCommand::kNone,          0, 0},
    {"Enter",       false, KeyCommand::kNone,          0, 0},
    {"PageUp",      true,  KeyCommand::kNone,          0, 0},
};
// clang-format on

}  // namespace

TEST(KeyMapTest, EachKeyDoesWhatTheMapSays) {
  for (const MapCase& c : kCases) {
    Key key;
    // A name that does not parse ends the test here, leaving the later rows unchecked, since the
    // key would mean nothing. The mismatches below are only recorded and the loop goes on.
    ASSERT_TRUE(ParseKeyName(c.key, key)) << c.key;
    const KeyAction action = ActionForKey(key, c.focused);
    EXPECT_EQ(action.command, c.command) << c.key << (c.focused ? " focused" : "");
    // Compared for kNone rows too, so a key that does nothing must also leave both distances at 0.
    EXPECT_EQ(action.dx, c.dx) << c.key;
    EXPECT_EQ(action.dy, c.dy) << c.key;
  }
}

// Uses a value-initialized Key, which does not come from parsing a name as the table's keys do,
// and checks it under both focus states.
TEST(KeyMapTest, AKeyThatIsNoneDoesNothing) {
  EXPECT_EQ(ActionForKey(Key{}, false).command, KeyCommand::kNone);
  EXPECT_EQ(ActionForKey(Key{}, true).command, KeyCommand::kNone);
}

}  // namespace termflag
