#include "ncurses_presenter.h"

#include <curses.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace termflag {

// Console colour (blue 1, green 2, red 4, intensity 8) to the ANSI colour number, bright colours
// being 8 to 15.
static short AnsiColour(uint8_t consoleColour) {
  return static_cast<short>(((consoleColour & 1) << 2) | (consoleColour & 2) |
                            ((consoleColour & 4) >> 2) | (consoleColour & 8));
}

NcursesPresenter::~NcursesPresenter() {
  Finish();
}

void NcursesPresenter::Start(const RecordedFrames& frames, int descriptor) {
  Finish();
  width = frames.width;
  height = frames.height;
  // A pipe has no window size: ncurses takes it from the environment instead.
  setenv("COLUMNS", std::to_string(width).c_str(), 1);
  setenv("LINES", std::to_string(height).c_str(), 1);
  // Input from /dev/null, so that nothing here touches the terminal the benchmark runs in.
  const int outputDescriptor = dup(descriptor);
  output = outputDescriptor >= 0 ? fdopen(outputDescriptor, "w") : nullptr;
  input = std::fopen("/dev/null", "r");
  if (output == nullptr || input == nullptr) {
    const std::string error = std::strerror(errno);
    if (output == nullptr && outputDescriptor >= 0) {
      close(outputDescriptor);
    }
    Finish();
    throw std::runtime_error("cannot open ncurses' files: " + error);
  }
  terminal = newterm("xterm-256color", output, input);
  if (terminal == nullptr) {
    Finish();
    throw std::runtime_error("ncurses does not know the terminal type xterm-256color");
  }
  set_term(terminal);
  raw();
  noecho();
  nonl();
  curs_set(0);
  // /dev/null always reads as ready: ncurses would take that for typeahead and cut its updates
  // short. Not polling also spares it a system call a refresh.
  typeahead(-1);
  start_color();

  bool used[256] = {};
  for (const RecordedFrame& frame : frames.frames) {
    for (const ConsoleCell& cell : frame.cells) {
      used[cell.attributes & 0xFF] = true;
    }
  }
  short pairs = 0;
  for (int32_t attributes = 0; attributes < 256; ++attributes) {
    if (!used[attributes]) {
      continue;
    }
    // Pair 0 is the terminal's default colours, which no console colour is.
    if (++pairs >= COLOR_PAIRS || pairs > 255) {
      Finish();
      throw std::runtime_error("the frames use more attributes than ncurses has colour pairs");
    }
    init_pair(pairs, AnsiColour(attributes & 0xF),
              AnsiColour(static_cast<uint8_t>(attributes >> 4)));
    pairBitsOf[attributes] = static_cast<uint32_t>(COLOR_PAIR(pairs));
  }
}

void NcursesPresenter::Present(const RecordedFrame& frame) {
  const ConsoleCell* cell = frame.cells.data();
  for (int32_t row = 0; row < height; ++row) {
    for (int32_t column = 0; column < width; ++column, ++cell) {
      mvaddch(row, column,
              static_cast<chtype>(static_cast<uint8_t>(cell->asciiChar)) |
                  pairBitsOf[cell->attributes & 0xFF]);
    }
  }
  move(frame.cursorY, frame.cursorX);
  refresh();
}

void NcursesPresenter::Finish() {
  if (terminal != nullptr) {
    endwin();
    delscreen(terminal);
    terminal = nullptr;
  }
  if (output != nullptr) {
    std::fclose(output);
    output = nullptr;
  }
  if (input != nullptr) {
    std::fclose(input);
    input = nullptr;
  }
}

}  // namespace termflag
