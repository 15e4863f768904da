#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console_cell.h"
#include "testing/terminal_model/terminal_model.h"

namespace termflag {

// While termflag runs, the frame the pane shows is not known exactly: the flag moves, and the view
// turns under a drag. Its layout is. Empty when the screen shows termflag's width x height frame
// laid out as `reference`, a frame of the program on that grid with the same slider positions, is:
// every cell of its texts and sliders exactly as there, the counter reading "Frame: " and a number
// where the grid's layout puts it, every other cell of the grid blank or a glyph of the scene in
// its own colour (ball '.', pole 'o', flag '*'), and beyond the grid, or in place of it in a window
// too small, what the terminal device shows there. Otherwise a description of the first cell that
// differs.
std::string FirstLayoutDifference(const TerminalModel& screen,
                                  const std::vector<ConsoleCell>& reference, int32_t width,
                                  int32_t height);

}  // namespace termflag
