/*
 * Drives the application one pass at a time on a memory device, queuing each pass's script records
 * just before the application runs it.
 */
#include "replay/replay_session.h"

#include <utility>

namespace termflag {

ReplaySession::ReplaySession(ReplayScript replayScript, ConsoleSize startConsole,
                             GridStorage* cells)
    : device(startConsole),
      app(device, cells),
      script(std::move(replayScript)),
      console(startConsole) {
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
  // Taken before the loop below, since a resize queued for this pass changes console only for the
  // pass after it.
  frameConsole = console;
  while (nextRecord < script.records.size() && script.records[nextRecord].pass <= passesRun) {
    const ConsoleEvent& record = script.records[nextRecord].record;
    // A record marked for a pass already behind is stepped over without being queued, so it cannot
    // hold up the ones after it.
    if (script.records[nextRecord].pass == passesRun) {
      device.input.push_back(record);
      if (record.kind == ConsoleEvent::Kind::kResize) {
        console = ConsoleSize{record.width, record.height};
      }
    }
    ++nextRecord;
  }
  app.RunPass();
  app.TakeInput();
  ++passesRun;
}

}  // namespace termflag
