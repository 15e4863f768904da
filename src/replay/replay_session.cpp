#include "replay/replay_session.h"

#include <utility>

ReplaySession::ReplaySession(ReplayScript replayScript)
    : device(), app(device), loop(app), script(std::move(replayScript)) {
  // Keeping every presented grid would grow without bound over a long replay; only the latest
  // one is kept.
  device.recordWrites = false;
  device.onWrite = [this](const ConsoleCell* cells, int32_t width, int32_t height) {
    frame.assign(cells, cells + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  };
  loop.SetUp();
}

void ReplaySession::RunPass() {
  while (nextRecord < script.records.size() && script.records[nextRecord].pass <= passesRun) {
    if (script.records[nextRecord].pass == passesRun) {
      device.input.push_back(script.records[nextRecord].record);
    }
    ++nextRecord;
  }
  loop.RunPass();
  ++passesRun;
}
