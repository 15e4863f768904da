#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/screen_layout.h"
#include "console/console_cell.h"
#include "console/console_device.h"
#include "replay/replay_script.h"

namespace termflag {

// A fixed run of the program on a console of a given size: its input script and how many passes
// it lasts.
struct ReplayScenario {
  std::string name;
  int64_t passes = 0;
  ReplayScript script;
  ConsoleSize size;
};

// The runs that the presentation benchmark and its tests share, 300 passes each, on a console of
// that size, their sliders and ball found through its layout and their drags in proportion to its
// scene: the program left alone, the Wind slider dragged back and forth, the view rotated by a drag
// away from the ball, the ball dragged around, and a tour of all three, a hundred passes each.
std::vector<ReplayScenario> ReplayScenarios(ConsoleSize size = kReferenceGrid);

// The scenario of that name, or none.
std::optional<ReplayScenario> FindReplayScenario(const std::string& name,
                                                 ConsoleSize size = kReferenceGrid);

// One presented grid, and where the screen left the hidden cursor.
struct RecordedFrame {
  std::vector<ConsoleCell> cells;
  int32_t cursorX = 0;
  int32_t cursorY = 0;
};

struct RecordedFrames {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<RecordedFrame> frames;
};

// Runs the scenario on a fresh application and keeps every grid it presented, in order.
RecordedFrames RecordFrames(const ReplayScenario& scenario);

}  // namespace termflag
