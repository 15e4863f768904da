/*
 * Measures a drag as steps between successive pointer cells: BeginDrag sets the starting cell,
 * TrackMouse records each step and passes it to OnDrag, and EndDrag stops without recording the
 * stretch to the release.
 */
#include "widgets/widget.h"

#include "base/int32_range.h"

namespace termflag {

Widget::Widget(int32_t x, int32_t y, int32_t width, int32_t height)
    : x(x), y(y), width(width), height(height) {}

void Widget::BeginDrag(int32_t pointerX, int32_t pointerY) {
  lastX = pointerX;
  lastY = pointerY;
  dragging = true;
  pointerKnown = true;
}

// OnDrag gets every movement itself, also once the record is full: a slider's handle follows the
// pointer through it.
void Widget::TrackMouse(int32_t pointerX, int32_t pointerY) {
  if (dragging && pointerKnown) {
    // Subtracted in 64 bits because two int32_t can differ by more than an int32_t holds; from
    // column 10 to 7, dx is -3.
    const DragMove move{ClampToInt32(int64_t{pointerX} - lastX),
                        ClampToInt32(int64_t{pointerY} - lastY)};
    moves.Record(move);
    OnDrag(move.dx, move.dy);
  }
  lastX = pointerX;
  lastY = pointerY;
  pointerKnown = true;
}

void Widget::EndDrag(int32_t pointerX, int32_t pointerY) {
  lastX = pointerX;
  lastY = pointerY;
  dragging = false;
}

DragMoves Widget::TakeMoves() {
  const DragMoves taken = moves;
  moves = DragMoves();
  return taken;
}

void Widget::MoveTo(int32_t left, int32_t top) {
  x = left;
  y = top;
}

void Widget::SetSize(int32_t newWidth, int32_t newHeight) {
  width = newWidth;
  height = newHeight;
}

}  // namespace termflag
