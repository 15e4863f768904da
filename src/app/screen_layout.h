#pragma once

#include <cstdint>

#include "app/help_text.h"
#include "app/scene_view.h"
#include "console/console_screen.h"

namespace termflag {

// Where everything the program shows stands on a grid of a given size: the one home of every
// position. The application lays its screen out with ScreenLayoutFor at the start and after every
// resize; the replay scenarios, the soak plan, the tests and the benchmarks find the sliders and
// the ball through it at any size. docs/ARCHITECTURE.md says how it decides.

// The grid follows the console's size between these. Below the smallest the grid keeps the
// smallest size and the terminal shows how large the window must be; beyond the largest the grid
// stops growing, which bounds its memory whatever size a terminal reports.
constexpr GridBounds kGridBounds{{80, 24}, {1000, 400}};
// The grid the scene is drawn for at scale 1, and the size asked of a console that lets the
// program choose.
constexpr ConsoleSize kReferenceGrid{100, 60};

// The sliders in the order they are made, registered and drawn: from the bottom one up.
enum SliderIndex : int32_t {
  kWindSlider,
  kGravitySlider,
  kSpringSlider,
  kDragSlider,
  kTurbulenceSlider,
  kSliderCount,
};

// What a slider sets, the same at every size.
struct SliderDefinition {
  const char* caption;
  int32_t minValue;
  int32_t maxValue;
  int32_t startValue;
};

// clang-format off
constexpr SliderDefinition kSliderDefinitions[kSliderCount] = {
    // caption          range      start
    {"Wind",            0, 100,    30},
    {"Gravity",         0, 2000,   800},
    {"Spring Constant", 5, 200,    150},
    {"Drag",            0, 100,    15},
    {"Turbulence",      0, 20,     8},
};
// clang-format on

// Every slider's width and height, at every size. Three rows apart and three rows tall, counting
// the hit rectangle's bottom edge, their hit areas touch without overlapping.
constexpr int32_t kSliderWidth = 22;
constexpr int32_t kSliderHeight = 2;

// One slider's place: its caption on captionRow from `column` on, its track on the row below from
// its '[' at `column` to its ']' at column + kSliderWidth - 1.
struct SliderPlace {
  int32_t column = 0;
  int32_t captionRow = 0;

  int32_t TrackRow() const { return captionRow + 1; }
  // The handle's columns, from just inside the '[' to just inside the ']'.
  int32_t HandleFirst() const { return column + 1; }
  int32_t HandleLast() const { return column + kSliderWidth - 2; }
};

// A line of text drawn over everything else: the banner, the instructions or the mark of a pause.
struct OverlayText {
  enum class Kind : uint8_t { kBanner, kInstructions, kPausedMark };
  int32_t row = 0;
  int32_t column = 0;
  Kind kind = Kind::kBanner;
  const char* text = "";
};

constexpr int32_t kMaxOverlayTexts = 5;

// The help overlay's box: its top-left cell and the text in it, which says the box's size.
struct HelpPlace {
  int32_t column = 0;
  int32_t row = 0;
  const HelpText* text = &kShortHelp;
};

struct ScreenLayout {
  int32_t width = 0;
  int32_t height = 0;
  SceneView scene;
  SliderPlace sliders[kSliderCount];
  // "Frame: n" starts here.
  int32_t counterColumn = 0;
  int32_t counterRow = 0;
  // Shown below the counter while the simulation is paused.
  OverlayText pausedMark;
  OverlayText texts[kMaxOverlayTexts];
  int32_t textCount = 0;
  // The ball's drag area, square, kept centred on the ball's cell.
  int32_t ballAreaSize = 0;
  // The cell of the ball's centre before anything is dragged.
  int32_t ballStartColumn = 0;
  int32_t ballStartRow = 0;
  HelpPlace help;
};

// The ball's centre before anything is dragged, in view space: 13 units below the scene's centre.
constexpr double kBallStartX = 0.0;
constexpr double kBallStartY = -13.0;

// The layout of the grid on a console of width x height cells: the grid is that large, each side
// clamped to kGridBounds.
ScreenLayout ScreenLayoutFor(int32_t width, int32_t height);

}  // namespace termflag
