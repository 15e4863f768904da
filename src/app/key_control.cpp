/*
 * Turns a key into a KeyAction through the key map, then passes it to the part it concerns or
 * changes one of the flags kept here. View and ball keys go through the same Scene calls as drags,
 * so both follow one set of rules.
 */
#include "app/key_control.h"

#include "app/key_map.h"
#include "widgets/drag_moves.h"

namespace termflag {

namespace {

// A key's turn or move as the one movement of a drag.
DragMoves AsDrag(const KeyAction& action) {
  DragMoves moves;
  moves.Record(DragMove{action.dx, action.dy});
  return moves;
}

}  // namespace

void KeyControl::Press(const Key& key) {
  // The focus is read before the command runs, so a key that changes it affects only later keys.
  const KeyAction action = ActionForKey(key, panel.FocusedSlider() != ControlPanel::kNoFocus);
  switch (action.command) {
    case KeyCommand::kNone:
      break;
    case KeyCommand::kFocusNext:
      panel.FocusNext();
      break;
    case KeyCommand::kFocusPrevious:
      panel.FocusPrevious();
      break;
    case KeyCommand::kLeaveFocus:
      panel.LeaveFocus();
      helpShown = false;
      break;
    case KeyCommand::kMoveHandle:
      panel.MoveFocusedHandle(action.dx);
      break;
    case KeyCommand::kHandleToEnd:
      panel.MoveFocusedHandleToEnd(action.dx);
      break;
    case KeyCommand::kTurnView:
      scene.Turn(AsDrag(action));
      break;
    case KeyCommand::kMoveBall:
      // Scene divides the cells by this scale: 3 cells move the ball 3 / scale units.
      scene.MoveBall(AsDrag(action), layout.scene.scale);
      break;
    case KeyCommand::kPause:
      paused = !paused;
      break;
    case KeyCommand::kReset:
      // Pause and help stay as they are.
      panel.Reset();
      scene.Reset();
      break;
    case KeyCommand::kToggleHelp:
      helpShown = !helpShown;
      break;
    case KeyCommand::kRepaint:
      screen.RepaintWhole();
      break;
    case KeyCommand::kQuit:
      quitRequested = true;
      break;
  }
}

}  // namespace termflag
