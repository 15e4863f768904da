#include "app/control_panel.h"

#include "base/int32_range.h"

namespace termflag {

namespace {

SliderWidget MakeSlider(SliderIndex index, const ScreenLayout& layout) {
  const SliderDefinition& definition = kSliderDefinitions[index];
  const SliderPlace& place = layout.sliders[index];
  SliderWidget slider(place.column, place.captionRow, kSliderWidth, kSliderHeight,
                      definition.caption, definition.minValue, definition.maxValue);
  slider.SetValue(definition.startValue);
  return slider;
}

}  // namespace

// The ball's area starts at (0, 0): every pass centres it on the ball before any input is read.
ControlPanel::ControlPanel(const ScreenLayout& layout)
    : rotateArea(0, 0, layout.width, layout.height),
      ballArea(0, 0, layout.ballAreaSize, layout.ballAreaSize),
      sliders{MakeSlider(kWindSlider, layout), MakeSlider(kGravitySlider, layout),
              MakeSlider(kSpringSlider, layout), MakeSlider(kDragSlider, layout),
              MakeSlider(kTurbulenceSlider, layout)} {
  widgets.AddWidget(rotateArea);
  widgets.AddWidget(ballArea);
  for (SliderWidget& slider : sliders) {
    widgets.AddWidget(slider);
  }
}

void ControlPanel::Place(const ScreenLayout& layout) {
  rotateArea.SetSize(layout.width, layout.height);
  ballArea.SetSize(layout.ballAreaSize, layout.ballAreaSize);
  for (int32_t i = 0; i < kSliderCount; ++i) {
    sliders[i].Move(layout.sliders[i].column, layout.sliders[i].captionRow);
  }
  for (int32_t i = 0; i < widgets.WidgetCount(); ++i) {
    widgets.WidgetAtIndex(i)->ForgetPointer();
  }
}

void ControlPanel::Reset() {
  for (int32_t i = 0; i < kSliderCount; ++i) {
    sliders[i].SetValue(kSliderDefinitions[i].startValue);
  }
  LeaveFocus();
  rotateArea.TakeMoves();
  ballArea.TakeMoves();
}

// The layout stacks the sliders from the bottom up in index order, so down the column is down the
// indices.
void ControlPanel::FocusNext() {
  Focus(focused == kNoFocus ? kSliderCount - 1 : focused - 1);
}

void ControlPanel::FocusPrevious() {
  Focus(focused == kSliderCount - 1 ? kNoFocus : focused + 1);
}

void ControlPanel::Focus(int32_t slider) {
  for (int32_t i = 0; i < kSliderCount; ++i) {
    sliders[i].SetFocused(i == slider);
  }
  focused = slider;
}

void ControlPanel::MoveFocusedHandle(int32_t cells) {
  if (focused != kNoFocus) {
    sliders[focused].MoveHandleBy(cells);
  }
}

// A range's ends put the handle on the track's ends.
void ControlPanel::MoveFocusedHandleToEnd(int32_t direction) {
  if (focused != kNoFocus) {
    const SliderDefinition& definition = kSliderDefinitions[focused];
    sliders[focused].SetValue(direction < 0 ? definition.minValue : definition.maxValue);
  }
}

SliderSettings ControlPanel::Settings() const {
  SliderSettings settings;
  settings.wind = sliders[kWindSlider].Value();
  settings.gravity = sliders[kGravitySlider].Value();
  settings.springConstant = sliders[kSpringSlider].Value();
  settings.drag = sliders[kDragSlider].Value();
  settings.turbulence = sliders[kTurbulenceSlider].Value();
  return settings;
}

// The ball's centre cell is (centre column + ballX * scale, centre row - ballY * scale); the area's
// top-left lies half its size up and to the left of that, all in whole cells. The sums are formed
// in double and truncated toward zero; the ball can be dragged arbitrarily far, so they saturate
// rather than overflow the conversion.
void ControlPanel::KeepBallAreaOver(double ballX, double ballY, const SceneView& view) {
  const int32_t halfAreaWidth = ballArea.Width() / 2;
  const int32_t halfAreaHeight = ballArea.Height() / 2;
  ballArea.MoveTo(TruncateToInt32(ballX * view.scale - halfAreaWidth + view.centreColumn),
                  TruncateToInt32(view.centreRow - (halfAreaHeight + ballY * view.scale)));
}

}  // namespace termflag
