#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/application.h"
#include "app/screen_layout.h"
#include "console/console_cell.h"
#include "console/memory_console_device.h"
#include "replay/replay_script.h"

namespace termflag {

// The real application run headless: a memory device of the console's size, no pause between
// passes, and the script's records queued so that the presentation of their pass finds them
// waiting. The screen's cells are in storage where one is given, which must outlive the session.
class ReplaySession {
 public:
  explicit ReplaySession(ReplayScript script, ConsoleSize console = kReferenceGrid,
                         GridStorage* cells = nullptr);
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  // Runs pass number `passesRun` and then takes the input waiting after it presented; `frame` then
  // holds the grid that pass presented, frameWidth x frameHeight cells.
  void RunPass();

  MemoryConsoleDevice device;
  Application app;
  ReplayScript script;
  int64_t passesRun = 0;
  std::vector<ConsoleCell> frame;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  // The console's size when that pass presented: the session's first, or the last resize among
  // the records taken before.
  ConsoleSize frameConsole;

 private:
  std::size_t nextRecord = 0;
  ConsoleSize console;
};

}  // namespace termflag
