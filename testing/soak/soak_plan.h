#pragma once

#include <cstdint>
#include <vector>

#include "app/screen_layout.h"
#include "console/console_device.h"
#include "replay/replay_script.h"

namespace termflag {

// One of the control panel's sliders as the soak sees it from outside: where it is drawn and what
// its handle stands for.
struct SoakSlider {
  const char* label;
  SliderPlace place;
  int32_t minValue;
  int32_t maxValue;
  int32_t startColumn;  // the handle's column before any drag
};

// In the control panel's order: Wind, Gravity, Spring Constant, Drag, Turbulence.
constexpr int32_t kSoakSliderCount = kSliderCount;

// The value a slider's caption shows with its handle at that column.
int32_t SliderValueAt(const SoakSlider& slider, int32_t handleColumn);

// What the frame of one pass must show once the drags before it have taken effect.
struct SoakCheckpoint {
  int64_t pass = 0;
  int32_t handleColumns[kSoakSliderCount] = {};
  // The ball's centre cell, which the ball's drag area is kept centred on.
  int32_t ballColumn = 0;
  int32_t ballRow = 0;
};

// A long randomised session: every slider dragged to every position and beyond both ends, the ball
// dragged off the grid and back, the view turned, floods of a thousand records in one pass, key
// records, all with their left button released before the next begins. Each drag is built so that
// its outcome is known, and a checkpoint follows it.
struct SoakPlan {
  // The grid the session runs on, and its sliders as its layout places them.
  ScreenLayout layout;
  SoakSlider sliders[kSoakSliderCount];
  ReplayScript script;
  std::vector<SoakCheckpoint> checkpoints;  // in increasing pass order, all below the pass count
};

// The same passes, seed and size always give the same plan, on every platform.
SoakPlan BuildSoakPlan(int64_t passes, uint64_t seed, ConsoleSize console = kReferenceGrid);

}  // namespace termflag
