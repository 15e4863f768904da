#include "replay/replay_scenarios.h"

#include <cstdlib>
#include <utility>

#include "app/control_panel_layout.h"
#include "replay/replay_session.h"

namespace termflag {

static constexpr int64_t kPasses = 300;

// The Wind slider's track; sweeping the pointer from its '[' to its last handle column and back
// takes the handle to both ends. Then the ball's centre cell at the start, and a cell of the empty
// sky right of the flag.
static constexpr int32_t kTrackRow = SliderTrackRow(kSliderLayouts[kWindSlider], kScreenHeight);
static constexpr int32_t kTrackMiddle = (kSliderHandleFirst + kSliderHandleLast) / 2;
static constexpr int32_t kTrackSweep = kTrackMiddle - kSliderColumn;
static constexpr int32_t kBallX = kBallStartColumn;
static constexpr int32_t kBallY = kBallStartRow;
static constexpr int32_t kSkyX = 80;
static constexpr int32_t kSkyY = 20;

// 0, 1, ..., amplitude, ..., 1, 0, -1, ..., -amplitude, ... (amplitude at least 1): one cell a pass
// at most, so that every pass of a drag moves the pointer the way a hand does.
static int32_t Triangle(int64_t pass, int32_t amplitude) {
  const int64_t period = 4 * int64_t{amplitude};
  const int64_t phase = (pass + amplitude) % period;
  return amplitude - static_cast<int32_t>(std::llabs(phase - 2 * int64_t{amplitude}));
}

static ConsoleEvent Mouse(int32_t x, int32_t y, bool left) {
  return MouseEvent(static_cast<int16_t>(x), static_cast<int16_t>(y), left ? kLeftButton : 0);
}

// Pressed during pass 0 at the path's first cell, held along the path one record a pass, released
// during the last pass where the path ends.
template <typename Path>
static ReplayScript Drag(Path path) {
  ReplayScript script;
  for (int64_t pass = 0; pass < kPasses; ++pass) {
    const auto [x, y] = path(pass);
    script.records.push_back({pass, Mouse(x, y, pass + 1 < kPasses)});
  }
  return script;
}

std::vector<ReplayScenario> ReplayScenarios() {
  struct Cell {
    int32_t x;
    int32_t y;
  };
  return {
      {"idle", kPasses, ReplayScript{}},
      {"slider-drag", kPasses, Drag([](int64_t pass) {
         return Cell{kTrackMiddle + Triangle(pass, kTrackSweep), kTrackRow};
       })},
      {"view-rotation", kPasses, Drag([](int64_t pass) {
         return Cell{kSkyX + Triangle(pass, 15), kSkyY + Triangle(pass, 4)};
       })},
      {"ball-drag", kPasses, Drag([](int64_t pass) {
         return Cell{kBallX + Triangle(pass, 12), kBallY + Triangle(pass / 2, 5)};
       })},
  };
}

std::optional<ReplayScenario> FindReplayScenario(const std::string& name) {
  for (ReplayScenario& scenario : ReplayScenarios()) {
    if (scenario.name == name) {
      return std::move(scenario);
    }
  }
  return std::nullopt;
}

RecordedFrames RecordFrames(const ReplayScenario& scenario) {
  ReplaySession session{scenario.script};
  RecordedFrames recorded;
  recorded.frames.reserve(static_cast<size_t>(scenario.passes));
  session.device.onPresent = [&](const GridView& grid) {
    recorded.width = grid.width;
    recorded.height = grid.height;
    RecordedFrame frame;
    frame.cells.assign(grid.cells, grid.cells + static_cast<size_t>(grid.width) *
                                                    static_cast<size_t>(grid.height));
    frame.cursorX = grid.cursorX;
    frame.cursorY = grid.cursorY;
    recorded.frames.push_back(std::move(frame));
  };
  while (session.passesRun < scenario.passes) {
    session.RunPass();
  }
  return recorded;
}

}  // namespace termflag
