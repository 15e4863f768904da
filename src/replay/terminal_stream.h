#pragma once

#include <cstdint>
#include <string>

#include "console/console_cell.h"
#include "console/ansi/terminal_encoder.h"

namespace termflag {

// The bytes the terminal device would write, for a UTF-8 terminal of exactly the grid's size: the
// modes it sets at start, each presented frame as its encoder sends it, and what gives the
// terminal back at the end.
class TerminalStream {
 public:
  TerminalStream(int32_t width, int32_t height);

  std::string Start() const;
  std::string Frame(const ConsoleCell* cells, int32_t width, int32_t height, int32_t cursorX,
                    int32_t cursorY);
  std::string End() const;

 private:
  TerminalEncoder encoder;
  TerminalWindow terminal;
};

}  // namespace termflag
