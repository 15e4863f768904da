#include "app/screen_layout.h"

#include <algorithm>
#include <cmath>

#include "base/int32_range.h"

namespace termflag {

namespace {

// The sliders stand in a column at the bottom-left corner; each one's caption row is the grid's
// height less this.
constexpr int32_t kSliderRowsAboveBottom[kSliderCount] = {4, 7, 10, 13, 16};
constexpr int32_t kSliderColumn = 2;
// The panel's hit rectangles reach from the top slider's caption row to two rows below the bottom
// one's, and from its column to one column right of its tracks.
constexpr int32_t kPanelRight = kSliderColumn + kSliderWidth;

// How far the scene reaches from the scene's centre in view space while it is played with: the
// flag's top edge just over the pole's top, and the flag blown out to the left of the pole and
// down to the ball's upper half.
constexpr double kFlagTop = 18.0;
constexpr double kFlagBottom = -12.0;
constexpr double kFlagLeft = -30.0;

// The ball's drag area at scale 1.
constexpr double kBallAreaAtScale1 = 12.0;

// The banner's first line, on the top row in both forms of the texts.
constexpr OverlayText kBannerFirstLine{0, 0, OverlayText::Kind::kBanner,
                                       "3D Graphics and physics engine rendered to text console."};

// The banner and the instructions as the grid the scene was drawn for shows them. The instruction
// lines keep their spaces: the continuation lines line up with the text after "Instructions: ".
constexpr OverlayText kFullTexts[] = {
    kBannerFirstLine,
    {1, 0, OverlayText::Kind::kBanner, "Source code: the termflag repository (see README.md)."},
    {4, 1, OverlayText::Kind::kInstructions,
     "Instructions: Use the mouse to move sliders and adjust settings. "},
    {5, 1, OverlayText::Kind::kInstructions, "              Click and drag the ball to move it. "},
    {6, 1, OverlayText::Kind::kInstructions,
     "              Click and drag away from the ball to rotate it. "},
};
// Where rows are short: the banner's first line and the instructions in one line, which fits the
// smallest grid's width and says where the keys are told.
constexpr OverlayText kShortTexts[] = {
    kBannerFirstLine,
    {1, 1, OverlayText::Kind::kInstructions,
     "Drag a slider to set it, the ball to move it, elsewhere to turn. ? for keys."},
};
// The full form's seven rows and a blank row after them must lie above the scene. The short form's
// two rows always do: on the smallest grid the scene's top is row 12 - 18 * 0.4 = 4.8.
constexpr int32_t kFullTextRows = 8;

// The help overlay keeps this much room from the grid's edges and the sliders' hit areas.
constexpr int32_t kHelpMargin = 1;

template <size_t N>
void SetTexts(ScreenLayout& layout, const OverlayText (&texts)[N]) {
  static_assert(N <= kMaxOverlayTexts, "more texts than a layout holds");
  std::copy(texts, texts + N, layout.texts);
  layout.textCount = static_cast<int32_t>(N);
}

// The scene as the reference grid shows it, scaled to the grid as a picture is: by the smaller of
// the two ratios, so that what fits the reference grid fits this one. At the reference size both
// ratios are 100 / 100.0 and 60 / 60.0, exactly 1.
SceneView CentredScene(int32_t width, int32_t height) {
  SceneView view;
  view.centreColumn = width / 2;
  view.centreRow = height / 2;
  view.scale = std::min(width / static_cast<double>(kReferenceGrid.width),
                        height / static_cast<double>(kReferenceGrid.height));
  return view;
}

// The panel is a fixed size while the scene scales, so on a small grid about as tall as the
// reference's proportions the flag's lower left may come down beside the panel: the scene then
// moves right until the flag clears the panel's columns.
void KeepFlagClearOfPanel(SceneView& view, int32_t height) {
  const int32_t panelTop = height - kSliderRowsAboveBottom[kTurbulenceSlider];
  // The cells the drawing puts those points in, truncated as it does.
  const int32_t flagLowestRow = TruncateToInt32(view.centreRow - kFlagBottom * view.scale);
  const int32_t flagLeftColumn = TruncateToInt32(view.centreColumn + kFlagLeft * view.scale);
  if (flagLowestRow >= panelTop && flagLeftColumn <= kPanelRight) {
    view.centreColumn = kPanelRight + 1 + static_cast<int32_t>(std::ceil(-kFlagLeft * view.scale));
  }
}

// Right of the sliders, in the middle of the room there, so that they stay in sight; in full where
// that room holds it with the margin all round.
HelpPlace PlaceHelp(int32_t width, int32_t height) {
  const int32_t left = kPanelRight + 1 + kHelpMargin;
  const int32_t room = width - left - kHelpMargin;
  const bool full = kFullHelp.width <= room && kFullHelp.height + 2 * kHelpMargin <= height;
  HelpPlace place;
  place.text = full ? &kFullHelp : &kShortHelp;
  place.column = left + (room - place.text->width) / 2;
  place.row = (height - place.text->height) / 2;
  return place;
}

}  // namespace

ScreenLayout ScreenLayoutFor(int32_t consoleWidth, int32_t consoleHeight) {
  const ConsoleSize grid = BoundedSize(ConsoleSize{consoleWidth, consoleHeight}, kGridBounds);
  const int32_t width = grid.width;
  const int32_t height = grid.height;
  ScreenLayout layout;
  layout.width = width;
  layout.height = height;
  layout.scene = CentredScene(width, height);
  KeepFlagClearOfPanel(layout.scene, height);
  const SceneView& view = layout.scene;

  for (int32_t i = 0; i < kSliderCount; ++i) {
    layout.sliders[i] = SliderPlace{kSliderColumn, height - kSliderRowsAboveBottom[i]};
  }
  layout.counterColumn = width - 14;
  layout.counterRow = height - 3;
  layout.pausedMark = OverlayText{layout.counterRow + 1, layout.counterColumn,
                                  OverlayText::Kind::kPausedMark, "paused"};

  const double sceneTopRow = view.centreRow - kFlagTop * view.scale;
  if (sceneTopRow >= kFullTextRows) {
    SetTexts(layout, kFullTexts);
  } else {
    SetTexts(layout, kShortTexts);
  }

  layout.ballAreaSize = TruncateToInt32(kBallAreaAtScale1 * view.scale);
  layout.ballStartColumn = TruncateToInt32(view.centreColumn + kBallStartX * view.scale);
  layout.ballStartRow = TruncateToInt32(view.centreRow - kBallStartY * view.scale);
  layout.help = PlaceHelp(width, height);
  return layout;
}

}  // namespace termflag
