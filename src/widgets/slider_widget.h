#pragma once

#include <cstdint>
#include <string>

#include "widgets/widget.h"

namespace termflag {

// A horizontal slider: a caption "label: value" on its row, and below it a track "[====H===]" whose
// handle positions X() + 1 to X() + Width() - 2 stand for minValue to maxValue. The value is not
// stored but read off the handle's column. Requires width > 3 and maxValue != minValue.
class SliderWidget : public Widget {
 public:
  SliderWidget(int32_t x, int32_t y, int32_t width, int32_t height, const char* label,
               int32_t minValue, int32_t maxValue);

  // The truncated linear interpolation of the range at the handle's column.
  int32_t Value() const;
  // Places the handle for value, clamped to the range. The truncation may leave Value below it.
  void SetValue(int32_t value);
  // Moves the handle by that many cells, to the right for a positive count, as far as the track
  // goes.
  void MoveHandleBy(int32_t cells);
  // Moves the handle to the pointer column of the previous event, so it trails the pointer by one
  // event; dx and dy are not used.
  void OnDrag(int32_t dx, int32_t dy) override;
  // Moves the slider, its handle with it, so that its value stays as it was.
  void Move(int32_t left, int32_t top);
  // A focused slider answers the keys; its caption is drawn in reverse video to show it.
  void SetFocused(bool focus) { focused = focus; }
  bool Focused() const { return focused; }
  void Draw(ConsoleScreen& screen) override;

  const std::string& Label() const { return label; }
  // The caption as last drawn; a longer one is cut to 255 characters.
  const char* Caption() const { return captionText; }
  int32_t HandleX() const { return handleX; }

 private:
  // Puts the handle on the track's cell nearest to column.
  void PlaceHandle(int64_t column);

  std::string label;
  char captionText[256] = {};
  // On the track once SetValue or OnDrag has run; the middle of the widget before.
  int32_t handleX;
  int32_t minValue;
  int32_t maxValue;
  bool focused = false;
};

}  // namespace termflag
