#include "replay/replay_scenarios.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/int32_range.h"
#include "replay/replay_session.h"

namespace termflag {

namespace {

constexpr int64_t kPasses = 300;
constexpr int64_t kTourLeg = kPasses / 3;

struct Cell {
  int32_t x;
  int32_t y;
};

// 0, 1, ..., amplitude, ..., 1, 0, -1, ..., -amplitude, ... (amplitude at least 1): one cell a pass
// at most, so that every pass of a drag moves the pointer the way a hand does.
int32_t Triangle(int64_t pass, int32_t amplitude) {
  const int64_t period = 4 * int64_t{amplitude};
  const int64_t phase = (pass + amplitude) % period;
  return amplitude - static_cast<int32_t>(std::llabs(phase - 2 * int64_t{amplitude}));
}

ConsoleEvent Mouse(Cell at, bool left) {
  return MouseEvent(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y), left ? kLeftButton : 0);
}

// Cells that stand for `units` of view space on this grid, at least one.
int32_t Cells(double units, const SceneView& view) {
  return std::max(1, TruncateToInt32(units * view.scale));
}

// The pointer paths of the three drags, by pass since the press, on the layout's grid.
struct Paths {
  explicit Paths(const ScreenLayout& layout) {
    // The Wind slider's track; sweeping the pointer from its '[' to its last handle column and
    // back takes the handle to both ends.
    const SliderPlace& wind = layout.sliders[kWindSlider];
    trackRow = wind.TrackRow();
    trackMiddle = (wind.HandleFirst() + wind.HandleLast()) / 2;
    trackSweep = trackMiddle - wind.column;
    // The ball's centre cell at the start, and its drags in proportion to the scene; a cell of the
    // empty sky right of the flag.
    ball = {layout.ballStartColumn, layout.ballStartRow};
    ballSwing = {Cells(12, layout.scene), Cells(5, layout.scene)};
    sky = {layout.scene.centreColumn + Cells(30, layout.scene),
           layout.scene.centreRow - Cells(10, layout.scene)};
  }

  Cell Slider(int64_t pass) const { return {trackMiddle + Triangle(pass, trackSweep), trackRow}; }
  // The view turns by the cells the pointer moves, the same at every size.
  Cell View(int64_t pass, Cell swing) const {
    return {sky.x + Triangle(pass, swing.x), sky.y + Triangle(pass, swing.y)};
  }
  Cell Ball(int64_t pass) const {
    return {ball.x + Triangle(pass, ballSwing.x), ball.y + Triangle(pass / 2, ballSwing.y)};
  }

  int32_t trackRow;
  int32_t trackMiddle;
  int32_t trackSweep;
  Cell ball;
  Cell ballSwing;
  Cell sky;
};

// Pressed during pass `first` at the path's first cell, held along the path one record a pass,
// released during pass `last` where the path ends.
template <typename Path>
void AddDrag(ReplayScript& script, int64_t first, int64_t last, Path path) {
  for (int64_t pass = first; pass <= last; ++pass) {
    script.records.push_back({pass, Mouse(path(pass - first), pass < last)});
  }
}

template <typename Path>
ReplayScript Drag(Path path) {
  ReplayScript script;
  AddDrag(script, 0, kPasses - 1, path);
  return script;
}

ReplayScript Tour(const Paths& paths) {
  ReplayScript script;
  AddDrag(script, 0, kTourLeg - 1, [&](int64_t pass) { return paths.Slider(pass); });
  AddDrag(script, kTourLeg, 2 * kTourLeg - 1, [&](int64_t pass) { return paths.Ball(pass); });
  // A gentler turn than the view-rotation run's: the ball and the flag, moved by the legs before,
  // stay in view.
  AddDrag(script, 2 * kTourLeg, kPasses - 1, [&](int64_t pass) {
    return paths.View(pass, Cell{8, 3});
  });
  return script;
}

}  // namespace

std::vector<ReplayScenario> ReplayScenarios(ConsoleSize size) {
  const Paths paths(ScreenLayoutFor(size.width, size.height));
  return {
      {"idle", kPasses, ReplayScript{}, size},
      {"slider-drag", kPasses, Drag([&](int64_t pass) { return paths.Slider(pass); }), size},
      {"view-rotation", kPasses, Drag([&](int64_t pass) {
         return paths.View(pass, Cell{15, 4});
       }),
       size},
      {"ball-drag", kPasses, Drag([&](int64_t pass) { return paths.Ball(pass); }), size},
      {"tour", kPasses, Tour(paths), size},
  };
}

std::optional<ReplayScenario> FindReplayScenario(const std::string& name, ConsoleSize size) {
  for (ReplayScenario& scenario : ReplayScenarios(size)) {
    if (scenario.name == name) {
      return std::move(scenario);
    }
  }
  return std::nullopt;
}

RecordedFrames RecordFrames(const ReplayScenario& scenario) {
  ReplaySession session{scenario.script, scenario.size};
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
