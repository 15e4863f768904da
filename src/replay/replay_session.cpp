#include "replay/replay_session.h"

#include <utility>

namespace termflag {

ReplaySession::ReplaySession(ReplayScript replayScript, ConsoleSize console, GridStorage* cells)
    : device(console), app(device, cells), script(std::move(replayScript)) {
  // Keeping every presented grid would grow without bound over a long replay; only the latest
  // one is kept.
  device.keepFrames = false;
  device.onPresent = [this](const GridView& grid) {
    frameWidth = grid.width;
    frameHeight = grid.height;
    frame.assign(grid.cells, grid.cells + static_cast<std::size_t>(grid.width) *
                                              static_cast<std::size_t>(grid.height));
  };
}

void ReplaySession::RunPass() {
  while (nextRecord < script.records.size() && script.records[nextRecord].pass <= passesRun) {
    if (script.records[nextRecord].pass == passesRun) {
      device.input.push_back(script.records[nextRecord].record);
    }
    ++nextRecord;
  }
  app.RunPass();
  app.TakeInput();
  ++passesRun;
}

}  // namespace termflag
