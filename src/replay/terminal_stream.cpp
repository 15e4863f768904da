/*
 * Turns presented grids into the bytes of one terminal session: Start, then a Frame for each grid,
 * then End. One encoder serves all the frames and is handed the terminal's size with each, so a
 * Resize takes effect at the next Frame.
 */
#include "replay/terminal_stream.h"

#include "app/size_notice.h"
#include "console/grid_view.h"
#include "console/ansi/screen_modes.h"

namespace termflag {

TerminalStream::TerminalStream(int32_t width, int32_t height)
    : encoder(TermflagSizeNotice), terminal{width, height, true, true} {}

void TerminalStream::Resize(int32_t width, int32_t height) {
  terminal.width = width;
  terminal.height = height;
}

std::string TerminalStream::Start() const {
  return ScreenModesOn(ScreenModeSet::kInteractive);
}

std::string TerminalStream::Frame(const ConsoleCell* cells, int32_t width, int32_t height,
                                  int32_t cursorX, int32_t cursorY) {
  std::string bytes;
  encoder.Encode(GridView{cells, width, height, cursorX, cursorY}, terminal, bytes);
  return bytes;
}

std::string TerminalStream::End() const {
  return ScreenModesOff(ScreenModeSet::kInteractive);
}

}  // namespace termflag
