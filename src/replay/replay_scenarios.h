#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/console_cell.h"
#include "replay/replay_script.h"

namespace termflag {

// A fixed run of the program: its input script and how many passes it lasts.
struct ReplayScenario {
  std::string name;
  int64_t passes = 0;
  ReplayScript script;
};

// The four runs that the presentation benchmark and its tests share, 300 passes each: the program
// left alone, the Wind slider dragged back and forth, the view rotated by a drag away from the
// ball, and the ball dragged around.
std::vector<ReplayScenario> ReplayScenarios();

// The scenario of that name, or none.
std::optional<ReplayScenario> FindReplayScenario(const std::string& name);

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
