#pragma once

#include <cstdint>

class ConsoleScreen;

// One recorded movement of a drag: the pointer's change in cells since the previous tracked event,
// positive to the right and downwards.
struct DragMove {
  int32_t dx = 0;
  int32_t dy = 0;
};

// A rectangle of cells that the screen's mouse dispatch can hit, and a recorder of the drag that a
// press on it starts. A plain Widget draws nothing: it is an invisible drag area whose owner reads
// and empties the recorded moves.
class Widget {
 public:
  static constexpr int32_t MaxDragMoves = 50;

  Widget(int32_t x, int32_t y, int32_t width, int32_t height);
  virtual ~Widget() = default;

  void BeginDrag(int32_t pointerX, int32_t pointerY);
  // While dragging, records the movement since the previous event and passes it to OnDrag, which
  // still sees the previous position in lastX and lastY.
  void TrackMouse(int32_t pointerX, int32_t pointerY);
  void EndDrag(int32_t pointerX, int32_t pointerY);

  virtual void OnDrag(int32_t /*dx*/, int32_t /*dy*/) {}
  virtual void Draw(ConsoleScreen& /*screen*/) {}

  int32_t lastX = 0;
  int32_t lastY = 0;
  bool dragging = false;
  // Hit-testing takes the right and bottom edges as inside: width + 1 columns, height + 1 rows.
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  DragMove moves[MaxDragMoves] = {};
  int32_t moveCount = 0;

 private:
  void Record(const DragMove& move);
};
