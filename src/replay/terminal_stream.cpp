#include "replay/terminal_stream.h"

#include "console/terminal/restore_sequence.h"
#include "console/terminal/screen_modes.h"

TerminalStream::TerminalStream(int32_t width, int32_t height) {
  encoder.terminalWidth = width;
  encoder.terminalHeight = height;
  encoder.utf8 = true;
}

std::string TerminalStream::Start() const {
  return ScreenModesOn();
}

std::string TerminalStream::Frame(const ConsoleCell* cells, int32_t width, int32_t height,
                                  int32_t cursorX, int32_t cursorY) {
  std::string bytes;
  encoder.Encode(cells, width, height, cursorX, cursorY, bytes);
  return bytes;
}

std::string TerminalStream::End() const {
  RestoreSequence restore;
  RegisterScreenModesOff(restore);
  return std::string(restore.View());
}
