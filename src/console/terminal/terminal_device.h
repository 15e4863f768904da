#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/console_device.h"
#include "console/ansi/terminal_encoder.h"
#include "console/terminal/terminal_guard.h"
#include "console/ansi/terminal_input_decoder.h"

namespace termflag {

// The console of a POSIX terminal (xterm and its kin, tmux, screen) on standard input and output.
// While it exists the terminal is held by its TerminalGuard, and it is on the alternate screen,
// with the cursor hidden, auto-wrap off and mouse button events reported in SGR form; all of that
// is given back when the device is destroyed, or on a signal that ends or stops the program, and
// set again, with the whole frame repainted, after any stop. One device at a time, since there is
// one guard. It erases only on a terminal whose type says that erasing fills with the current
// background (HasBackColourErase); on others it writes the blanks.
class TerminalDevice : public ConsoleDevice {
 public:
  // Throws TermflagError when standard input or standard output is not a terminal, or when TERM
  // says the terminal cannot show the program. The size notice's text comes from sizeNotice.
  explicit TerminalDevice(SizeNoticeText sizeNotice);
  ~TerminalDevice() override;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  // The screen modes are in force from construction. Returns the window's size, or `preferred`
  // when the terminal does not tell it; the window's size is the user's, and is never asked to
  // change.
  ConsoleSize Open(ConsoleSize preferred) override;
  // Throws TermflagError when the terminal is gone.
  void Present(const GridView& grid) override;
  // A new window size comes first, as a resize event, then the input decoded.
  void TakeInput(std::vector<ConsoleEvent>& events) override;

  // For the pause: whether the window has changed since the last look, so that the frame is to be
  // shown again: a size not yet handed over by TakeInput, or a SIGWINCH or a continue after a stop
  // since the last look, which leave unknown what the terminal shows. The next presentation then
  // repaints everything.
  bool WindowChanged();

 private:
  void ReadWindowSize();
  bool NewSizeWaiting() const;
  // When a resize has been signalled since the last look: reads the size, and has the next
  // encoding repaint everything where the size changed or the program has continued after a stop.
  // Returns whether there was one.
  bool TakeWindowChange();
  void Show(const GridView& grid);
  // Reads what input waits, up to a pass's share; returns whether it read all there was.
  bool ReadWaitingInput();
  void Send(const std::string& bytes, const WriteBracket& bracket = WriteBracket());
  void Close();

  // Empty once the terminal has been given back (or is gone): nothing more is written or read.
  std::optional<TerminalGuard> guard;
  TerminalEncoder encoder;
  TerminalInputDecoder decoder;
  std::string output;  // the bytes of one presentation, kept to reuse its storage
  bool utf8 = false;
  bool backColourErase = false;

  // The terminal's size as it last reported it; 0 x 0 when it does not say.
  int32_t windowWidth = 0;
  int32_t windowHeight = 0;
  // The size last handed to the program, by Open or as a resize event.
  int32_t reportedWidth = 0;
  int32_t reportedHeight = 0;
  // Standard input reached its end or failed: no more input, but the program keeps running.
  bool inputEnded = false;
};

}  // namespace termflag
