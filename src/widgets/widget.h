#pragma once

#include <cstdint>

#include "widgets/drag_moves.h"

namespace termflag {

class ConsoleScreen;

// A rectangle of cells that the mouse dispatch can hit, and a recorder of the drag that a press on
// it starts. A plain Widget draws nothing: it is an invisible drag area whose owner takes the
// recorded moves once a pass.
class Widget {
 public:
  Widget(int32_t x, int32_t y, int32_t width, int32_t height);
  virtual ~Widget() = default;

  void BeginDrag(int32_t pointerX, int32_t pointerY);
  // While dragging, records the movement since the previous event and passes it to OnDrag, which
  // still sees the previous position in LastX() and LastY().
  void TrackMouse(int32_t pointerX, int32_t pointerY);
  void EndDrag(int32_t pointerX, int32_t pointerY);
  // The pointer's last cell no longer means anything (the grid changed size under it): a drag goes
  // on from wherever the next event finds the pointer, which records no movement and calls no
  // OnDrag.
  void ForgetPointer() { pointerKnown = false; }

  virtual void OnDrag(int32_t /*dx*/, int32_t /*dy*/) {}
  virtual void Draw(ConsoleScreen& /*screen*/) {}

  // The moves recorded since they were last taken; the record starts again empty.
  DragMoves TakeMoves();

  // Hit-testing takes the right and bottom edges as inside: Width() + 1 columns, Height() + 1 rows.
  int32_t X() const { return x; }
  int32_t Y() const { return y; }
  int32_t Width() const { return width; }
  int32_t Height() const { return height; }
  void MoveTo(int32_t left, int32_t top);
  void SetSize(int32_t newWidth, int32_t newHeight);

  bool Dragging() const { return dragging; }
  // The pointer at the last BeginDrag, TrackMouse or EndDrag.
  int32_t LastX() const { return lastX; }
  int32_t LastY() const { return lastY; }

 private:
  int32_t lastX = 0;
  int32_t lastY = 0;
  bool dragging = false;
  bool pointerKnown = false;
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  DragMoves moves;
};

}  // namespace termflag
