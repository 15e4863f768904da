#pragma once

#include <cstdint>

#include "console/console_event.h"

namespace termflag {

class ConsoleScreen;
class Widget;

// The widgets of a screen in the order they were added, and the mouse dispatch that turns the left
// button's presses, movements and releases into drags on the widget that was pressed. It only
// refers to the widgets.
class WidgetList {
 public:
  static constexpr int32_t MaxWidgets = 100;

  // Beyond MaxWidgets the widget is not added.
  void AddWidget(Widget& widget);
  int32_t WidgetCount() const { return widgetCount; }
  // The widget added index-th, counting from 0.
  Widget* WidgetAtIndex(int32_t index) const { return widgets[index]; }
  // First added first, so later widgets draw over earlier ones.
  void DrawWidgets(ConsoleScreen& screen);
  // The last-added widget whose rectangle, right and bottom edges included, holds (x, y).
  Widget* WidgetAt(int32_t x, int32_t y) const;
  // The widget hit by a press keeps the whole drag, wherever the pointer goes until the release.
  // Events that are not mouse events are ignored.
  void Dispatch(const ConsoleEvent& event);
  // Whether the left button is down: from the event that pressed it to the one that released it.
  bool ButtonHeld() const { return mouseDown; }
  // The widget the current drag goes to, or null.
  Widget* DragWidget() const { return dragWidget; }

 private:
  Widget* widgets[MaxWidgets] = {};
  int32_t widgetCount = 0;
  bool mouseDown = false;
  Widget* dragWidget = nullptr;
};

}  // namespace termflag
