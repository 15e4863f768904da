/*
 * Holds the two tables of help lines and works out, at compile time, the box each one needs.
 * KeysWidth measures the keys' column, TextWidth builds on it for the widest line, and
 * MakeHelpText adds the frame, so an edited table resizes its box by itself.
 */
#include "app/help_text.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace termflag {

namespace {

// clang-format off
constexpr HelpLine kFullLines[] = {
    {"Tab, Shift+Tab",        "focus the next, the previous slider"},
    {"",                      "(the top one first; after the last, none)"},
    {"Left, Right, h, l",     "move the focused slider's handle a cell"},
    {"Home, End",             "move it to its left end, its right end"},
    {"Esc",                   "leave the slider, and hide this help"},
    {"arrows",                "turn the view"},
    {"Shift+arrows, w a s d", "move the ball"},
    {"Space",                 "pause or resume; the counter stops"},
    {"r",                     "start again: ball, view, sliders, a new flag"},
    {"? or F1",               "show or hide this help"},
    {"Ctrl+L",                "repaint the whole screen"},
    {"q",                     "quit"},
    {"",                      ""},
    {"The mouse, left button:", nullptr},
    {"drag a slider",         "set it"},
    {"drag the ball",         "move the ball, its pole and the flag"},
    {"drag anywhere else",    "turn the view"},
};

constexpr HelpLine kShortLines[] = {
    {"Tab, Shift+Tab",     "next, previous slider"},
    {"Left Right h l",     "move its handle"},
    {"Home, End",          "to its ends"},
    {"Esc",                "leave it, hide help"},
    {"arrows",             "turn the view"},
    {"Shift+arrows, wasd", "move the ball"},
    {"Space",              "pause, resume"},
    {"r",                  "start again"},
    {"? or F1",            "show, hide help"},
    {"Ctrl+L",             "repaint"},
    {"q",                  "quit"},
    {"Mouse, left button:", nullptr},
    {"drag a slider",      "set it"},
    {"drag the ball",      "move it"},
    {"drag elsewhere",     "turn the view"},
};
// clang-format on

constexpr int32_t Length(const char* text) {
  // std::strlen is not constexpr; char_traits' length is, which lets the sizes be constants.
  return static_cast<int32_t>(std::char_traits<char>::length(text));
}

// Taking the array by reference keeps its length N, which a pointer would lose.
template <size_t N>
constexpr int32_t KeysWidth(const HelpLine (&lines)[N]) {
  int32_t width = 0;
  for (const HelpLine& line : lines) {
    // Headings are left out, or they would push the actions to the right: in the short table the
    // heading is 19 long, the widest keys 18.
    if (line.action != nullptr) {
      width = std::max(width, Length(line.keys));
    }
  }
  return width;
}

// A heading runs on into the actions' column.
template <size_t N>
constexpr int32_t TextWidth(const HelpLine (&lines)[N]) {
  // Actions all start in one column, so each is measured from the widest keys, not from its own.
  const int32_t keysWidth = KeysWidth(lines);
  int32_t width = 0;
  for (const HelpLine& line : lines) {
    width = std::max(
        width, line.action != nullptr ? keysWidth + 2 + Length(line.action) : Length(line.keys));
  }
  return width;
}

// The border and a blank column inside it, on each side; the border above and below.
template <size_t N>
constexpr HelpText MakeHelpText(const char* title, const HelpLine (&lines)[N]) {
  // The full table has 17 lines, keys up to 21 wide and actions up to 44: 21 + 2 + 44 = 67, plus 4
  // makes a box 71 wide and 19 high. The title is not measured, so it must be kept narrower than
  // the box.
  return HelpText{title,
                  lines,
                  static_cast<int32_t>(N),
                  KeysWidth(lines),
                  TextWidth(lines) + 4,
                  static_cast<int32_t>(N) + 2};
}

}  // namespace

// Constant: a layout made during static initialization elsewhere already finds them sized.
constexpr HelpText kFullHelp = MakeHelpText(" termflag: the keys and the mouse ", kFullLines);
// Comes to 45 by 17 cells. The header's extern declaration gives it external linkage, which
// constexpr alone would not, so the include above is needed.
constexpr HelpText kShortHelp = MakeHelpText(" keys ", kShortLines);

}  // namespace termflag
