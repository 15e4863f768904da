#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console_device.h"
#include "console/terminal/terminal_encoder.h"
#include "console/terminal/terminal_input_decoder.h"

// The console of a POSIX terminal (xterm and its kin, tmux, screen) on standard input and output.
// While it exists the terminal is in raw mode on the alternate screen, with the cursor hidden,
// auto-wrap off and mouse button events reported in SGR form; it gives all of that back when it is
// destroyed, and on every signal that ends the program. One device at a time.
class TerminalDevice : public ConsoleDevice {
 public:
  // Throws the program's string error when standard input or standard output is not a terminal.
  TerminalDevice();
  ~TerminalDevice() override;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  // The screen modes are in force from construction; this asks the terminal's window to take the
  // grid's size.
  void Open(int32_t width, int32_t height) override;
  // Throws TermflagError when the terminal is gone.
  void Present(const GridView& grid) override;
  void TakeInput(std::vector<ConsoleEvent>& events) override;

  TerminalEncoder encoder;
  TerminalInputDecoder decoder;
  std::string output;  // the bytes of one presentation, kept to reuse its storage

  // The window size last asked of the terminal, or 0 x 0.
  int32_t requestedWidth = 0;
  int32_t requestedHeight = 0;
  // The terminal's size as it last reported it; 0 x 0 when it does not say.
  int32_t windowWidth = 0;
  int32_t windowHeight = 0;
  // Standard input reached its end or failed: no more input, but the program keeps running.
  bool inputEnded = false;
  // The terminal was given back (or is gone): nothing more is written or read.
  bool closed = false;

 private:
  void RequestWindowSize(int32_t width, int32_t height);
  void ReadWindowSize();
  void ReadWaitingInput();
  void Send(const std::string& bytes);
  bool TerminalHungUp() const;
  void Close();

  bool sizeRestoreRegistered = false;
};
