#include "widgets/widget.h"

#include "console/int32_range.h"

Widget::Widget(int32_t x, int32_t y, int32_t width, int32_t height)
    : x(x), y(y), width(width), height(height) {}

void Widget::BeginDrag(int32_t pointerX, int32_t pointerY) {
  lastX = pointerX;
  lastY = pointerY;
  dragging = true;
}

void Widget::TrackMouse(int32_t pointerX, int32_t pointerY) {
  if (dragging) {
    Record(
        DragMove{ClampToInt32(int64_t{pointerX} - lastX), ClampToInt32(int64_t{pointerY} - lastY)});
  }
  lastX = pointerX;
  lastY = pointerY;
}

void Widget::EndDrag(int32_t pointerX, int32_t pointerY) {
  lastX = pointerX;
  lastY = pointerY;
  dragging = false;
}

// A full record folds the movement into its newest entry, so the sum of the entries is still the
// whole displacement (saturated at the 32-bit range) and no movement is lost; OnDrag still gets
// the movement itself, because a slider's handle follows the pointer through it.
void Widget::Record(const DragMove& move) {
  const int32_t i = moveCount;
  if (i >= MaxDragMoves) {
    DragMove& newest = moves[MaxDragMoves - 1];
    newest.dx = ClampToInt32(int64_t{newest.dx} + move.dx);
    newest.dy = ClampToInt32(int64_t{newest.dy} + move.dy);
    OnDrag(move.dx, move.dy);
    return;
  }
  moves[i] = move;
  OnDrag(move.dx, move.dy);
  moveCount = i + 1;
}
