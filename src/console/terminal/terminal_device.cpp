#include "console/terminal/terminal_device.h"

#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "base/termflag_error.h"
#include "console/ansi/screen_modes.h"
#include "console/ansi/terminal_sequences.h"
#include "console/terminal/back_colour_erase.h"
#include "console/terminal/locale_charset.h"
#include "console/terminal/terminal_type.h"

namespace termflag {

// A presentation waits at most this long for a terminal that takes nothing (signals wait with it,
// since they are blocked during the write); then the rest of the frame is dropped and the next
// presentation repaints everything.
static constexpr int32_t kFrameStallMilliseconds = 2000;
// Input read per poll, at most: a flood of pasted bytes cannot hold up a pass.
static constexpr size_t kInputBytesPerPoll = 64 * 1024;

static void CheckTerminal() {
  const bool inputIsTerminal = isatty(STDIN_FILENO) == 1;
  const bool outputIsTerminal = isatty(STDOUT_FILENO) == 1;
  if (!inputIsTerminal && !outputIsTerminal) {
    throw TermflagError("standard input and standard output are not terminals");
  }
  if (!inputIsTerminal) {
    throw TermflagError("standard input is not a terminal");
  }
  if (!outputIsTerminal) {
    throw TermflagError("standard output is not a terminal");
  }
  const std::string problem = TerminalTypeProblem(std::getenv("TERM"));
  if (!problem.empty()) {
    throw TermflagError(problem);
  }
}

TerminalDevice::TerminalDevice(SizeNoticeText sizeNotice) : encoder(sizeNotice) {
  CheckTerminal();
  guard.emplace();
  ReadWindowSize();
  // Only a change from the size it has now is a resize.
  reportedWidth = windowWidth;
  reportedHeight = windowHeight;
  utf8 = LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  backColourErase = HasBackColourErase(std::getenv("TERM"), TerminfoPlacesFromEnvironment());
  const std::string start = ScreenModesOn(ScreenModeSet::kInteractive);
  guard->RecordChange(start, ScreenModesOff(ScreenModeSet::kInteractive));
  Send(start);
}

TerminalDevice::~TerminalDevice() {
  Close();
}

void TerminalDevice::Close() {
  guard.reset();
}

ConsoleSize TerminalDevice::Open(ConsoleSize preferred) {
  const ConsoleSize size =
      windowWidth > 0 && windowHeight > 0 ? ConsoleSize{windowWidth, windowHeight} : preferred;
  reportedWidth = size.width;
  reportedHeight = size.height;
  return size;
}

void TerminalDevice::ReadWindowSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    windowWidth = size.ws_col;
    windowHeight = size.ws_row;
  } else {
    windowWidth = 0;
    windowHeight = 0;
  }
}

void TerminalDevice::Present(const GridView& grid) {
  if (!guard) {
    return;
  }
  Show(grid);
}

bool TerminalDevice::WindowChanged() {
  const bool signalled = guard && TakeWindowChange();
  return signalled || NewSizeWaiting();
}

bool TerminalDevice::NewSizeWaiting() const {
  return windowWidth > 0 && windowHeight > 0 &&
         (windowWidth != reportedWidth || windowHeight != reportedHeight);
}

// A signal that brings no new size leaves the screen as it was: repainting it all the same would
// make a terminal sent many of them flash with every one. A continue after a stop leaves unknown
// what the terminal shows, and is repainted whatever its size.
bool TerminalDevice::TakeWindowChange() {
  if (!guard->TakeResize()) {
    return false;
  }
  const int32_t oldWidth = windowWidth;
  const int32_t oldHeight = windowHeight;
  ReadWindowSize();
  if (guard->TakeScreenUnknown() || windowWidth != oldWidth || windowHeight != oldHeight) {
    encoder.Invalidate();
  }
  return true;
}

void TerminalDevice::Show(const GridView& grid) {
  TakeWindowChange();
  if (grid.repaint) {
    encoder.Invalidate();
  }
  // A terminal that does not tell its size is taken to be as large as the grid.
  const TerminalWindow window{windowWidth > 0 ? windowWidth : grid.width,
                              windowHeight > 0 ? windowHeight : grid.height, utf8, backColourErase};
  output.clear();
  encoder.Encode(grid, window, output);
  if (!output.empty()) {
    // A frame cut short once its synchronized update has begun leaves the terminal inside it.
    Send(output, WriteBracket{kSynchronizedUpdateBegin.size(), kSynchronizedUpdateEnd});
  } else if (guard->HungUp()) {
    // An unchanged frame writes nothing, so no failed write would tell that the terminal is gone.
    Close();
    throw TermflagError("the terminal is gone: it hung up");
  }
}

void TerminalDevice::Send(const std::string& bytes, const WriteBracket& bracket) {
  const WriteResult result =
      guard->Write(bytes.data(), bytes.size(), kFrameStallMilliseconds, bracket);
  if (result.outcome == WriteOutcome::kStalled) {
    // The terminal may hold the start of a cut sequence; the repaint begins with ESC, which ends
    // it, and clears whatever it left on the screen.
    encoder.Invalidate();
  } else if (result.outcome == WriteOutcome::kFailed) {
    Close();
    throw TermflagError("the terminal is gone: writing to it failed");
  }
}

void TerminalDevice::TakeInput(std::vector<ConsoleEvent>& events) {
  if (guard) {
    TakeWindowChange();
  }
  if (NewSizeWaiting()) {
    events.push_back(ResizeEvent(windowWidth, windowHeight));
    reportedWidth = windowWidth;
    reportedHeight = windowHeight;
  }
  // Idle, no input arrives, and the device does not ask the terminal for any.
  if (guard && !inputEnded && guard->TakeInputArrival()) {
    if (ReadWaitingInput()) {
      decoder.EndOfWaitingInput();
    } else {
      guard->KeepInputArrival();
    }
  }
  decoder.TakeEvents(events);
}

bool TerminalDevice::ReadWaitingInput() {
  char buffer[4096];
  size_t total = 0;
  while (total < kInputBytesPerPoll) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, 0);
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready == 0) {
      return true;
    }
    if (ready < 0 || (input.revents & POLLIN) == 0) {
      inputEnded = true;
      return true;
    }
    const ssize_t count =
        read(STDIN_FILENO, buffer, std::min(sizeof buffer, kInputBytesPerPoll - total));
    if (count > 0) {
      decoder.Feed(buffer, static_cast<size_t>(count));
      total += static_cast<size_t>(count);
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return true;
    } else {
      inputEnded = true;
      return true;
    }
  }
  return false;
}

}  // namespace termflag
