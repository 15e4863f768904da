#pragma once

#include <cstdint>

namespace termflag {

// One line of the help overlay: keys, or a mouse action, and what they do. A line without an
// action is a heading.
struct HelpLine {
  const char* keys;
  const char* action;
};

// The help overlay's text in one form, and the size of the box that holds it: a border, a blank
// column inside it on each side, the keys in a column keysWidth wide and two blanks before the
// actions.
struct HelpText {
  const char* title;
  const HelpLine* lines;
  int32_t lineCount;
  int32_t keysWidth;
  // The box's, its border included.
  int32_t width;
  int32_t height;
};

// What every key of the key map (key_map.h) and every mouse action does: in full where the grid
// has room, and in short on the smaller grids.
extern const HelpText kFullHelp;
extern const HelpText kShortHelp;

}  // namespace termflag
