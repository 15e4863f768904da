/*
 * Draws widgets in the order added and follows the left button through mouse events, sending one
 * drag at a time to the widget that the press hit.
 */
#include "widgets/widget_list.h"

#include "widgets/widget.h"

namespace termflag {

void WidgetList::AddWidget(Widget& widget) {
  if (widgetCount >= MaxWidgets) {
    return;
  }
  widgets[widgetCount] = &widget;
  ++widgetCount;
}

void WidgetList::DrawWidgets(ConsoleScreen& screen) {
  for (int32_t i = 0; i < widgetCount; ++i) {
    widgets[i]->Draw(screen);
  }
}

Widget* WidgetList::WidgetAt(int32_t x, int32_t y) const {
  for (int32_t i = widgetCount - 1; i >= 0; --i) {
    const Widget& w = *widgets[i];
    if (x >= w.X() && y >= w.Y() && x <= int64_t{w.X()} + w.Width() &&
        y <= int64_t{w.Y()} + w.Height()) {
      return widgets[i];
    }
  }
  return nullptr;
}

void WidgetList::Dispatch(const ConsoleEvent& event) {
  if (event.kind != ConsoleEvent::Kind::kMouse) {
    return;
  }
  const int32_t pointerX = event.x;
  const int32_t pointerY = event.y;
  const bool left = (event.buttons & kLeftButton) != 0;
  // A press on no widget still sets mouseDown, so moving onto one with the button held starts no
  // drag.
  if (!mouseDown && left) {
    mouseDown = true;
    dragWidget = WidgetAt(pointerX, pointerY);
    if (dragWidget != nullptr) {
      dragWidget->BeginDrag(pointerX, pointerY);
    }
  } else if (mouseDown && !left) {
    if (dragWidget != nullptr) {
      dragWidget->EndDrag(pointerX, pointerY);
    }
    mouseDown = false;
    dragWidget = nullptr;
  }
  // The press itself gets here too, giving OnDrag a movement of 0, 0; a release does not, as
  // dragWidget is null by then.
  if (dragWidget != nullptr) {
    dragWidget->TrackMouse(pointerX, pointerY);
  }
}

}  // namespace termflag
