#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console_cell.h"
#include "console/console_event.h"

namespace termflag {

constexpr int32_t kProbeWidth = 100;
constexpr int32_t kProbeHeight = 60;

// What the terminal probe shows: known text, every colour as foreground and as background, code
// page 437 glyphs, a glyph in the last cell, and the input records it has received. Built in one
// place so that the end-to-end tests know exactly which frame the pane must show.
struct ProbeFrame {
  int32_t pid = 0;
  int32_t recordCount = 0;
  std::vector<std::string> log;  // the latest records, oldest first

  void Record(const ConsoleEvent& record);
  std::vector<ConsoleCell> Cells() const;
};

// The text of a mouse record in the probe's log.
std::string DescribeMouse(int32_t x, int32_t y, uint32_t buttons);

}  // namespace termflag
