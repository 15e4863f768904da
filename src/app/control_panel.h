#pragma once

#include <cstdint>

#include "app/scene_view.h"
#include "app/screen_layout.h"
#include "app/slider_settings.h"
#include "console/console_event.h"
#include "widgets/drag_moves.h"
#include "widgets/slider_widget.h"
#include "widgets/widget.h"
#include "widgets/widget_list.h"

namespace termflag {

class ConsoleScreen;

// The program's controls, where the screen's layout puts them: a drag area over the whole screen
// that turns the view, a square one kept over the ball that moves it, and the five sliders. They
// are registered in that order, so a press goes to a slider before the ball and to the ball before
// the view (the hit test searches from the last-registered widget back), and the sliders draw from
// the bottom one up. The keys move a focus through the sliders from the top one down, and the
// focused one's handle; a drag works the same with a focus or without. The widget list refers to
// the widgets held here, so a panel stays where it was made.
class ControlPanel {
 public:
  // FocusedSlider() when no slider has the focus.
  static constexpr int32_t kNoFocus = -1;

  explicit ControlPanel(const ScreenLayout& layout);
  ControlPanel(const ControlPanel&) = delete;
  ControlPanel& operator=(const ControlPanel&) = delete;

  SliderSettings Settings() const;
  // The drags recorded on each area since they were last taken.
  DragMoves TakeRotateMoves() { return rotateArea.TakeMoves(); }
  DragMoves TakeBallMoves() { return ballArea.TakeMoves(); }
  // Takes another layout's places and sizes, after a resize: every slider keeps its value, and a
  // drag under way goes on from the pointer's next cell on the new grid.
  void Place(const ScreenLayout& layout);
  // Centres the ball's drag area on the cell of the ball's centre, given in view space.
  void KeepBallAreaOver(double ballX, double ballY, const SceneView& view);
  // Every slider back at its start value, no focus, and the drags recorded so far dropped; a drag
  // under way goes on from here.
  void Reset();

  // The focus goes down the column of sliders, from none to the top one, and after the bottom one
  // to none again; FocusPrevious goes up it the same way.
  void FocusNext();
  void FocusPrevious();
  void LeaveFocus() { Focus(kNoFocus); }
  // The focused slider's index, or kNoFocus.
  int32_t FocusedSlider() const { return focused; }
  // The focused slider's handle moved by that many cells, or to the end of the track that
  // direction says (-1 its left end, +1 its right end); without a focus, nothing.
  void MoveFocusedHandle(int32_t cells);
  void MoveFocusedHandleToEnd(int32_t direction);

  // Mouse events become drags on the widget they press; other events are ignored.
  void Dispatch(const ConsoleEvent& event) { widgets.Dispatch(event); }
  void Draw(ConsoleScreen& screen) { widgets.DrawWidgets(screen); }

  const Widget& RotateArea() const { return rotateArea; }
  const Widget& BallArea() const { return ballArea; }
  const SliderWidget& Slider(SliderIndex index) const { return sliders[index]; }
  const WidgetList& Widgets() const { return widgets; }

 private:
  void Focus(int32_t slider);

  // The whole screen: the screen's size is its size.
  Widget rotateArea;
  Widget ballArea;
  SliderWidget sliders[kSliderCount];
  WidgetList widgets;
  int32_t focused = kNoFocus;
};

}  // namespace termflag
