#pragma once

#include <cstdint>

namespace termflag {

// Where the program's controls stand and what they start at: the one place this is written down.
// The application builds its control panel from it; the replay scenarios, the soak plan and the
// tests find the sliders and the ball through it.

// The grid every frame is composed in.
constexpr int32_t kScreenWidth = 100;
constexpr int32_t kScreenHeight = 60;

// The sliders in the order they are made, registered and drawn: from the bottom one up.
enum SliderIndex : int32_t {
  kWindSlider,
  kGravitySlider,
  kSpringSlider,
  kDragSlider,
  kTurbulenceSlider,
  kSliderCount,
};

struct SliderLayout {
  const char* caption;
  // The caption's row is the screen's height less this; the track is the row below it.
  int32_t rowsAboveBottom;
  int32_t minValue;
  int32_t maxValue;
  int32_t startValue;
};

// clang-format off
constexpr SliderLayout kSliderLayouts[kSliderCount] = {
    // caption          rows above the bottom   range      start
    {"Wind",            4,                      0, 100,    30},
    {"Gravity",         7,                      0, 2000,   800},
    {"Spring Constant", 10,                     5, 200,    150},
    {"Drag",            13,                     0, 100,    15},
    {"Turbulence",      16,                     0, 20,     8},
};
// clang-format on

// Every slider's left column, width and height. Three rows apart and three rows tall, counting the
// hit rectangle's bottom edge, their hit areas touch without overlapping.
constexpr int32_t kSliderColumn = 2;
constexpr int32_t kSliderWidth = 22;
constexpr int32_t kSliderHeight = 2;
// The handle's columns, from the track's '[' to its ']' exclusive.
constexpr int32_t kSliderHandleFirst = kSliderColumn + 1;
constexpr int32_t kSliderHandleLast = kSliderColumn + kSliderWidth - 2;

constexpr int32_t SliderCaptionRow(const SliderLayout& slider, int32_t screenHeight) {
  return screenHeight - slider.rowsAboveBottom;
}
constexpr int32_t SliderTrackRow(const SliderLayout& slider, int32_t screenHeight) {
  return SliderCaptionRow(slider, screenHeight) + 1;
}

// The ball's drag area, which every pass centres on the ball.
constexpr int32_t kBallAreaWidth = 12;
constexpr int32_t kBallAreaHeight = 12;

// The cell of the ball's centre before anything is dragged: on the screen's middle column, 13 rows
// below its middle row.
constexpr int32_t kBallStartColumn = kScreenWidth / 2;
constexpr int32_t kBallStartRow = kScreenHeight / 2 + 13;

}  // namespace termflag
