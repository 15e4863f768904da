#pragma once

#include <cstdint>
#include <string>

#include "app/size_notice.h"
#include "console/console_cell.h"
#include "console/ansi/terminal_encoder.h"
#include "testing/terminal_model/terminal_model.h"

namespace termflag {

// How a modelled screen is held against a frame.
struct FrameCheck {
  bool utf8 = true;
  // tmux's capture-pane leaves out the cleared cells after the last written cell of a row, so
  // there a blank's black background reads as the default one.
  bool blackMayReadAsDefault = false;
  // The text of the size notice that the encoder was given.
  SizeNoticeText sizeNotice = TermflagSizeNotice;
};

// Empty when the screen shows the width x height grid the way the terminal device presents it: at
// the top-left, glyphs and colours exact (a blank's foreground aside), the rest of a larger screen
// blank on black, and on a smaller screen the size notice in reverse video on the last row.
// Otherwise a description of the first cell that differs.
std::string FirstFrameDifference(const TerminalModel& screen, const ConsoleCell* cells,
                                 int32_t width, int32_t height, const FrameCheck& check);

}  // namespace termflag
