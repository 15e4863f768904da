#include "app/control_panel.h"

#include "base/int32_range.h"

namespace termflag {

namespace {

SliderWidget MakeSlider(SliderIndex index, int32_t screenHeight) {
  const SliderLayout& layout = kSliderLayouts[index];
  SliderWidget slider(kSliderColumn, SliderCaptionRow(layout, screenHeight), kSliderWidth,
                      kSliderHeight, layout.caption, layout.minValue, layout.maxValue);
  slider.SetValue(layout.startValue);
  return slider;
}

}  // namespace

// The ball's area starts at (0, 0): every pass centres it on the ball before any input is read.
ControlPanel::ControlPanel(int32_t width, int32_t height)
    : rotateArea(0, 0, width, height),
      ballArea(0, 0, kBallAreaWidth, kBallAreaHeight),
      sliders{MakeSlider(kWindSlider, height), MakeSlider(kGravitySlider, height),
              MakeSlider(kSpringSlider, height), MakeSlider(kDragSlider, height),
              MakeSlider(kTurbulenceSlider, height)} {
  widgets.AddWidget(rotateArea);
  widgets.AddWidget(ballArea);
  for (SliderWidget& slider : sliders) {
    widgets.AddWidget(slider);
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

// The ball's centre cell is (screen centre column + ballX, screen centre row - ballY); the area's
// top-left lies half its size up and to the left of that, all in whole cells. The sums are formed
// in double and truncated toward zero; the ball can be dragged arbitrarily far, so they saturate
// rather than overflow the conversion.
void ControlPanel::KeepBallAreaOver(double ballX, double ballY) {
  const int32_t halfAreaWidth = ballArea.Width() / 2;
  const int32_t centreColumn = rotateArea.Width() / 2;
  const int32_t centreRow = rotateArea.Height() / 2;
  const int32_t halfAreaHeight = ballArea.Height() / 2;
  ballArea.MoveTo(TruncateToInt32(ballX - halfAreaWidth + centreColumn),
                  TruncateToInt32(centreRow - (halfAreaHeight + ballY)));
}

}  // namespace termflag
