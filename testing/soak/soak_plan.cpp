#include "testing/soak/soak_plan.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <utility>

#include "app/control_panel.h"

namespace termflag {

int32_t SliderValueAt(const SoakSlider& slider, int32_t handleColumn) {
  const int32_t first = slider.place.HandleFirst();
  const double fraction =
      (handleColumn - first) / static_cast<double>(slider.place.HandleLast() - first);
  return static_cast<int32_t>((slider.maxValue - slider.minValue) * fraction + slider.minValue);
}

namespace {

constexpr int32_t kCoordinateMin = -32768;
constexpr int32_t kCoordinateMax = 32767;

// Where the program puts each slider and its handle at the start, as a panel of its own shows it.
void FindSliders(const ScreenLayout& layout, SoakSlider (&sliders)[kSoakSliderCount]) {
  const ControlPanel panel(layout);
  for (int32_t i = 0; i < kSoakSliderCount; ++i) {
    const SliderDefinition& definition = kSliderDefinitions[i];
    sliders[i] = {definition.caption, layout.sliders[i], definition.minValue, definition.maxValue,
                  panel.Slider(static_cast<SliderIndex>(i)).HandleX()};
  }
}

constexpr int32_t kFloodRecords = 1000;
// No episode spans more passes than this; its checkpoint is the pass after it.
constexpr int64_t kLongestEpisode = 8;

struct Point {
  int32_t x;
  int32_t y;
};

struct SliderTarget {
  int32_t slider;
  int32_t column;
};

class SoakPlanner {
 public:
  SoakPlanner(int64_t passCount, uint64_t seed, ConsoleSize console);
  SoakPlan Build();

 private:
  // Draws from the generator's raw output only: the standard distributions differ between
  // libraries, and the plan must not.
  int32_t Uniform(int32_t low, int32_t high);
  bool Chance(int32_t percent);

  void Mouse(int64_t pass, Point at, uint32_t buttons);
  void Key(int64_t pass);
  uint32_t Held();
  uint32_t Released();
  Point AnyPoint();
  Point FarPoint();
  // A cell in the grid that only the full-screen drag area answers for.
  Point RotatePoint();
  // Moves with the left button held: flood fills one pass with count of them, otherwise they are
  // spread over a few passes from `pass` on. Returns the last pass used.
  int64_t HeldMoves(int64_t pass, bool flood, int32_t count, bool farOnly);

  int64_t Episode(int64_t pass);
  int64_t DragSlider(int64_t pass, bool flood);
  int64_t DragBall(int64_t pass, bool flood);
  int64_t Rotate(int64_t pass, bool flood);
  int64_t Noise(int64_t pass);
  int64_t Keys(int64_t pass);
  void Checkpoint(int64_t pass);

  std::mt19937_64 random;
  int64_t passes;
  SoakPlan plan;
  int32_t width;
  int32_t height;
  // The sliders' hit rectangles take in their right and bottom edges: together they answer from
  // the top one's caption row to two rows below the bottom one's.
  int32_t sliderLeft;
  int32_t sliderHitRight;
  int32_t slidersTop;
  int32_t slidersBottom;
  // The ball's drag area reaches this far from its centre cell on every side.
  int32_t ballReach;
  // Where a drag puts the ball down: its drag area inside the grid, a few cells from its edges, and
  // right of the sliders' columns.
  int32_t ballLeft;
  int32_t ballRight;
  int32_t ballTop;
  int32_t ballBottom;
  int32_t handles[kSoakSliderCount];
  int32_t ballColumn;
  int32_t ballRow;
  // Every slider with every column around its track, in a shuffled order that repeats.
  std::vector<SliderTarget> targets;
  size_t nextTarget = 0;
};

SoakPlanner::SoakPlanner(int64_t passCount, uint64_t seed, ConsoleSize console)
    : random(seed), passes(passCount) {
  plan.layout = ScreenLayoutFor(console.width, console.height);
  FindSliders(plan.layout, plan.sliders);
  const ScreenLayout& layout = plan.layout;
  width = layout.width;
  height = layout.height;
  sliderLeft = layout.sliders[kWindSlider].column;
  sliderHitRight = sliderLeft + kSliderWidth;
  slidersTop = layout.sliders[kTurbulenceSlider].captionRow;
  slidersBottom = layout.sliders[kWindSlider].captionRow + kSliderHeight;
  ballReach = layout.ballAreaSize / 2;
  ballLeft = sliderHitRight + 5 + ballReach;
  ballRight = width - 4 - ballReach;
  ballTop = 2 + ballReach;
  ballBottom = height - 2 - ballReach;
  ballColumn = layout.ballStartColumn;
  ballRow = layout.ballStartRow;
  for (int32_t s = 0; s < kSoakSliderCount; ++s) {
    handles[s] = plan.sliders[s].startColumn;
    for (int32_t column = sliderLeft - 3; column <= sliderHitRight + 2; ++column) {
      targets.push_back({s, column});
    }
    targets.push_back({s, kCoordinateMin});
    targets.push_back({s, kCoordinateMax});
  }
  for (size_t i = targets.size() - 1; i > 0; --i) {
    std::swap(targets[i], targets[static_cast<size_t>(Uniform(0, static_cast<int32_t>(i)))]);
  }
}

int32_t SoakPlanner::Uniform(int32_t low, int32_t high) {
  const uint64_t span = static_cast<uint64_t>(int64_t{high} - low) + 1;
  return static_cast<int32_t>(low + static_cast<int64_t>(random() % span));
}

bool SoakPlanner::Chance(int32_t percent) {
  return Uniform(0, 99) < percent;
}

void SoakPlanner::Mouse(int64_t pass, Point at, uint32_t buttons) {
  plan.script.records.push_back(
      {pass, MouseEvent(static_cast<int16_t>(std::clamp(at.x, kCoordinateMin, kCoordinateMax)),
                        static_cast<int16_t>(std::clamp(at.y, kCoordinateMin, kCoordinateMax)),
                        buttons)});
}

void SoakPlanner::Key(int64_t pass) {
  plan.script.records.push_back({pass, KeyEvent(0)});
}

// The other buttons may be held with the left one; while it is held, every record counts.
uint32_t SoakPlanner::Held() {
  return kLeftButton | (Chance(20) ? kRightButton : 0) | (Chance(10) ? kMiddleButton : 0);
}

uint32_t SoakPlanner::Released() {
  return Chance(80) ? 0 : kRightButton;
}

Point SoakPlanner::AnyPoint() {
  const int32_t kind = Uniform(0, 9);
  if (kind < 5) {
    return {Uniform(0, width - 1), Uniform(0, height - 1)};
  }
  if (kind < 8) {
    return {Uniform(-20, width + 20), Uniform(-20, height + 20)};
  }
  return FarPoint();
}

Point SoakPlanner::FarPoint() {
  switch (Uniform(0, 4)) {
    case 0:
      return {kCoordinateMin, Uniform(kCoordinateMin, kCoordinateMax)};
    case 1:
      return {kCoordinateMax, Uniform(kCoordinateMin, kCoordinateMax)};
    case 2:
      return {Uniform(kCoordinateMin, kCoordinateMax), kCoordinateMin};
    case 3:
      return {Uniform(kCoordinateMin, kCoordinateMax), kCoordinateMax};
    default:
      return {Uniform(width, 3 * width), Uniform(-3 * height, -1)};
  }
}

Point SoakPlanner::RotatePoint() {
  for (;;) {
    const Point p{Uniform(0, width - 1), Uniform(0, height - 1)};
    const bool onBall =
        std::abs(p.x - ballColumn) <= ballReach && std::abs(p.y - ballRow) <= ballReach;
    const bool onSlider =
        p.x >= sliderLeft && p.x <= sliderHitRight && p.y >= slidersTop && p.y <= slidersBottom;
    if (!onBall && !onSlider) {
      return p;
    }
  }
}

int64_t SoakPlanner::HeldMoves(int64_t pass, bool flood, int32_t count, bool farOnly) {
  if (flood) {
    for (int32_t i = 0; i < count; ++i) {
      if (Chance(3)) {
        Key(pass);
      } else {
        Mouse(pass, farOnly ? FarPoint() : AnyPoint(), Held());
      }
    }
    return pass;
  }
  int64_t at = pass;
  const int32_t spread = Uniform(farOnly ? 1 : 0, 3);
  for (int32_t k = 0; k < spread; ++k) {
    ++at;
    for (int32_t j = Uniform(1, 4); j > 0; --j) {
      Mouse(at, farOnly ? FarPoint() : AnyPoint(), Held());
      if (Chance(10)) {
        Key(at);
      }
    }
  }
  return at;
}

int64_t SoakPlanner::Episode(int64_t pass) {
  const int32_t roll = Uniform(0, 99);
  if (roll < 38) {
    return DragSlider(pass, false);
  }
  if (roll < 55) {
    return DragBall(pass, false);
  }
  if (roll < 77) {
    return Rotate(pass, false);
  }
  // Floods are rarer, or a long run's script alone would take hundreds of megabytes.
  if (roll < 78) {
    return DragSlider(pass, true);
  }
  if (roll < 79) {
    return DragBall(pass, true);
  }
  if (roll < 80) {
    return Rotate(pass, true);
  }
  if (roll < 81) {
    return Noise(pass);
  }
  if (roll < 91) {
    return Keys(pass);
  }
  return pass;
}

// The handle follows the pointer one event late and the release does not move it, so the drag
// ends with two moves onto the target column.
int64_t SoakPlanner::DragSlider(int64_t pass, bool flood) {
  const SliderTarget target = targets[nextTarget];
  nextTarget = (nextTarget + 1) % targets.size();
  const SliderPlace& place = plan.sliders[target.slider].place;
  Mouse(pass, {Uniform(sliderLeft, sliderHitRight), place.captionRow + Uniform(0, 2)}, kLeftButton);
  const int64_t at = HeldMoves(pass, flood, kFloodRecords - 4, false);
  Mouse(at, {target.column, place.TrackRow()}, Held());
  Mouse(at, {target.column, Uniform(0, height - 1)}, Held());
  Mouse(at, AnyPoint(), Released());
  handles[target.slider] = std::clamp(target.column, place.HandleFirst(), place.HandleLast());
  return at;
}

// The movement to the release is not recorded, so the last held move is on the target.
int64_t SoakPlanner::DragBall(int64_t pass, bool flood) {
  Mouse(pass, {ballColumn, ballRow}, kLeftButton);
  const int64_t excursion = HeldMoves(pass, flood, kFloodRecords - 3, true);
  const int64_t at = flood ? excursion : excursion + 1;
  const Point target{Uniform(ballLeft, ballRight), Uniform(ballTop, ballBottom)};
  Mouse(at, target, Held());
  Mouse(at, target, Released());
  ballColumn = target.x;
  ballRow = target.y;
  return at;
}

int64_t SoakPlanner::Rotate(int64_t pass, bool flood) {
  Mouse(pass, RotatePoint(), kLeftButton);
  const int64_t at = HeldMoves(pass, flood, kFloodRecords - 2, false);
  Mouse(at, AnyPoint(), Released());
  return at;
}

// Without the left button nothing is dragged, whatever else the records say.
int64_t SoakPlanner::Noise(int64_t pass) {
  static constexpr uint32_t kOtherButtons[] = {0, kRightButton, kMiddleButton,
                                               kRightButton | kMiddleButton};
  for (int32_t i = 0; i < kFloodRecords; ++i) {
    if (Chance(30)) {
      Key(pass);
    } else {
      Mouse(pass, AnyPoint(), kOtherButtons[Uniform(0, 3)]);
    }
  }
  return pass;
}

int64_t SoakPlanner::Keys(int64_t pass) {
  for (int32_t i = Uniform(1, 20); i > 0; --i) {
    Key(pass);
  }
  return pass;
}

void SoakPlanner::Checkpoint(int64_t pass) {
  SoakCheckpoint checkpoint;
  checkpoint.pass = pass;
  std::copy(std::begin(handles), std::end(handles), checkpoint.handleColumns);
  checkpoint.ballColumn = ballColumn;
  checkpoint.ballRow = ballRow;
  plan.checkpoints.push_back(checkpoint);
}

SoakPlan SoakPlanner::Build() {
  int64_t pass = 1;
  while (pass + kLongestEpisode < passes) {
    const int64_t last = Episode(pass);
    Checkpoint(last + 1);
    pass = last + 1 + Uniform(0, 4);
  }
  return std::move(plan);
}

}  // namespace

SoakPlan BuildSoakPlan(int64_t passes, uint64_t seed, ConsoleSize console) {
  return SoakPlanner(passes, seed, console).Build();
}

}  // namespace termflag
