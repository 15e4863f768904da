#pragma once

#include <cstdint>
#include <string>

#include "console/console_cell.h"
#include "console/ansi/terminal_encoder.h"

namespace termflag {

// The bytes the terminal device would write to an xterm of the console's size in a UTF-8 locale,
// the terminal its encoder is made for: UTF-8, and erase that fills with the current background,
// so that the stream is the device's own wherever it meets such a terminal. The modes it sets at
// start, each presented frame as its encoder sends it (with the size notice where the grid is
// larger than the terminal), and what gives the terminal back at the end.
class TerminalStream {
 public:
  TerminalStream(int32_t width, int32_t height);

  // The terminal is now width x height cells: the next frame repaints everything.
  void Resize(int32_t width, int32_t height);

  std::string Start() const;
  std::string Frame(const ConsoleCell* cells, int32_t width, int32_t height, int32_t cursorX,
                    int32_t cursorY);
  std::string End() const;

 private:
  TerminalEncoder encoder;
  TerminalWindow terminal;
};

}  // namespace termflag
