/*
 * Draws a slider as a caption row above a track row and converts between the handle's column and a
 * value. The value is computed from handleX whenever it is asked for, so dragging, stepping and
 * SetValue all work by changing that column.
 */
#include "widgets/slider_widget.h"

#include "base/fixed_text.h"
#include "console/console_screen.h"
#include "base/int32_range.h"

namespace termflag {

static constexpr uint16_t kCaptionAttribute = 15;  // bright white on black
static constexpr uint16_t kTrackAttribute = 7;     // grey on black
static constexpr uint16_t kFocusedCaptionAttribute = 0xF0;  // black on bright white

// The handle starts at the middle column rather than at a given value: x 0 and width 20 put it at
// 10, which reads 52 on a range of 0 to 100.
SliderWidget::SliderWidget(int32_t x, int32_t y, int32_t width, int32_t height, const char* label,
                           int32_t minValue, int32_t maxValue)
    : Widget(x, y, width, height),
      label(label),
      handleX(ClampToInt32(int64_t{x} + width / 2)),
      minValue(minValue),
      maxValue(maxValue) {}

int32_t SliderWidget::Value() const {
  // The handle's columns run from X() + 1 to X() + Width() - 2, hence Width() - 3 steps: 17 for a
  // width of 20.
  const double f = static_cast<double>(int64_t{handleX} - X() - 1) / (Width() - 3.0);
  const double v =
      static_cast<double>(int64_t{maxValue} - minValue) * f + static_cast<double>(minValue);
  return TruncateToInt32(v);
}

void SliderWidget::SetValue(int32_t value) {
  double f = static_cast<double>(int64_t{value} - minValue) /
             (static_cast<double>(maxValue) - static_cast<double>(minValue));
  // Written so that NaN, from an empty range, also lands on the left end.
  if (!(f >= 0.0)) {
    f = 0.0;
  }
  if (f > 1.0) {
    f = 1.0;
  }
  // With X() 0, width 20 and a range of 0 to 100, 47 gives 1 + 17 * 0.47 = 8.99, so column 8.
  handleX = TruncateToInt32(static_cast<double>(int64_t{X()} + 1) +
                            static_cast<double>(int64_t{Width()} - 3) * f);
}

void SliderWidget::MoveHandleBy(int32_t cells) {
  PlaceHandle(int64_t{handleX} + cells);
}

void SliderWidget::OnDrag(int32_t /*dx*/, int32_t /*dy*/) {
  // Placed by column, not by adding the movement, so cells lost to the clamp at an end leave no
  // lasting offset.
  PlaceHandle(LastX());
}

void SliderWidget::PlaceHandle(int64_t column) {
  if (column < int64_t{X()} + 1) {
    column = int64_t{X()} + 1;
  }
  // Checked last, so the right limit wins where the width is under 3.
  if (column > int64_t{X()} + Width() - 2) {
    column = int64_t{X()} + Width() - 2;
  }
  handleX = ClampToInt32(column);
}

void SliderWidget::Move(int32_t left, int32_t top) {
  // handleX is a screen column, so it is shifted with the widget, before MoveTo, while X() is
  // still the old left edge.
  handleX = ClampToInt32(int64_t{handleX} - X() + left);
  MoveTo(left, top);
}

void SliderWidget::Draw(ConsoleScreen& screen) {
  FixedText(captionText, sizeof captionText)
      .Append(label.c_str())
      .Append(": ")
      .AppendDecimal(Value());
  screen.SetCursorPosition(X(), Y());
  screen.DrawText(captionText, X(), Y(), focused ? kFocusedCaptionAttribute : kCaptionAttribute);
  // Coordinates beyond the 32-bit range saturate, which keeps them off every grid.
  const int32_t trackRow = ClampToInt32(int64_t{Y()} + 1);
  for (int32_t i = 0; i < Width(); ++i) {
    screen.PutCell(ClampToInt32(int64_t{X()} + i), trackRow, '=', kTrackAttribute);
  }
  screen.PutCell(X(), trackRow, '[', kTrackAttribute);
  screen.PutCell(ClampToInt32(int64_t{X()} + Width() - 1), trackRow, ']', kTrackAttribute);
  // Drawn last, over the '=' already put in that cell.
  screen.PutCell(handleX, trackRow, 'H', kTrackAttribute);
}

}  // namespace termflag
