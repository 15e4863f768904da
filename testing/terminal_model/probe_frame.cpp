/*
 * Builds a fixed console frame for the terminal tests and keeps a short rolling log of input
 * records. Record turns an event into a line of text, and Cells draws the whole frame anew from
 * pid, recordCount and log, so equal values give equal frames.
 */
#include "testing/terminal_model/probe_frame.h"

#include <cstdio>

namespace termflag {

static constexpr size_t kLogRows = 16;
static constexpr int32_t kLogTop = 10;

// There is no clipping: y must lie in the grid, and text past the right edge would run on into the
// next row.
static void Text(std::vector<ConsoleCell>& cells, int32_t x, int32_t y, const std::string& text,
                 uint16_t attributes) {
  for (char c : text) {
    cells[static_cast<size_t>(y) * kProbeWidth + x++] = ConsoleCell{c, 0, attributes};
  }
}

std::string DescribeMouse(int32_t x, int32_t y, uint32_t buttons) {
  char text[64];
  std::snprintf(text, sizeof text, "mouse %d %d %u", x, y, buttons);
  return text;
}

void ProbeFrame::Record(const ConsoleEvent& record) {
  ++recordCount;
  log.push_back(record.kind == ConsoleEvent::Kind::kMouse
                    ? DescribeMouse(record.x, record.y, record.buttons)
                    : "key");
  if (log.size() > kLogRows) {
    log.erase(log.begin());
  }
}

std::vector<ConsoleCell> ProbeFrame::Cells() const {
  std::vector<ConsoleCell> cells(static_cast<size_t>(kProbeWidth) * kProbeHeight,
                                 ConsoleCell{' ', 0, 15});
  Text(cells, 0, 0, "termflag terminal probe", 14);
  Text(cells, 0, 1, "pid " + std::to_string(pid), 7);
  // The foreground is the low four bits and the background the next four: colour 4 gives
  // attributes 0x04 and 0x40, both at column 14.
  for (uint16_t colour = 0; colour < 16; ++colour) {
    Text(cells, 2 + 3 * colour, 3, "##", colour);
    Text(cells, 2 + 3 * colour, 4, "  ", static_cast<uint16_t>(colour << 4));
  }
  Text(cells, 2, 6, "\x01\x03\xb3\xdb\xe0", 15);
  Text(cells, 0, 8, "records " + std::to_string(recordCount), 15);
  for (size_t i = 0; i < log.size(); ++i) {
    Text(cells, 2, kLogTop + static_cast<int32_t>(i), log[i], 10);
  }
  Text(cells, kProbeWidth - 1, kProbeHeight - 1, "Z", 12);
  return cells;
}

}  // namespace termflag
