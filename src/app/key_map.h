#pragma once

#include <cstdint>

#include "console/key.h"

namespace termflag {

// What a key asks the program to do.
enum class KeyCommand : uint8_t {
  kNone,
  kFocusNext,
  kFocusPrevious,
  kLeaveFocus,   // and hide the help
  kMoveHandle,   // by dx cells
  kHandleToEnd,  // the end dx points to
  kTurnView,     // as a drag of dx, dy cells would
  kMoveBall,     // as a drag of dx, dy cells would
  kPause,        // or resume
  kReset,
  kToggleHelp,
  kRepaint,
  kQuit,
};

// A command and the way it goes: dx to the right, dy downwards, as a drag counts cells.
struct KeyAction {
  KeyCommand command = KeyCommand::kNone;
  int32_t dx = 0;
  int32_t dy = 0;
};

// A key press of the view or the ball counts as a drag of this many cells.
constexpr int32_t kKeyDragCells = 3;

// The one home of which key does what. A focused slider takes Left and Right (and h and l), Home
// and End; every other key, and those without a focus, does the same either way. Letters act in
// either case. Keys not in the map do nothing.
KeyAction ActionForKey(const Key& key, bool sliderFocused);

}  // namespace termflag
