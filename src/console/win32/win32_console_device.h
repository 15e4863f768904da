#pragma once

#include <cstdint>
#include <vector>

#include "console/console_device.h"

namespace termflag {

// The console device on the Windows console API, for the process's own console (its standard
// handles). While it exists the console is set up the way the screen asks; when it is destroyed,
// or the console is interrupted or closed, the input mode and cursor the user had are given back.
// The buffer and window keep the size they had last.
//
// One device at a time: the state it gives back is kept where the console's control handler can
// reach it.
class Win32ConsoleDevice : public ConsoleDevice {
 public:
  // Refuses, with a TermflagError that says which, standard handles that are not a console's
  // (redirected to a file or a pipe, say), before it changes anything.
  Win32ConsoleDevice();
  ~Win32ConsoleDevice() override;
  Win32ConsoleDevice(const Win32ConsoleDevice&) = delete;
  Win32ConsoleDevice& operator=(const Win32ConsoleDevice&) = delete;

  // In this order: the screen buffer's size, the window over all of it, input of mouse events only
  // with QuickEdit off (QuickEdit would take the clicks for text selection), the cursor hidden.
  // The size is `preferred`, or as much of it as the screen can show a window of
  // (GetLargestConsoleWindowSize); returns the size of the window the console then has.
  ConsoleSize Open(ConsoleSize preferred) override;
  // Moves the hidden cursor, then writes the whole grid in one block.
  void Present(const GridView& grid) override;
  // First follows the window: where the user has resized it, the buffer takes the window's new
  // size (no scroll bars, mouse positions stay grid positions) and a resize event comes before the
  // records. Then counts the records waiting, and reads exactly that many, one at a time.
  void TakeInput(std::vector<ConsoleEvent>& events) override;

  // Console handles (HANDLE), kept untyped so that <windows.h> stays out of this header: its macros
  // (DrawText among them) would clash with the screen's operations.
  void* outputHandle = nullptr;
  void* inputHandle = nullptr;

 private:
  // Makes the buffer the window's size, with the window at its top-left; returns whether the
  // window's size differs from `size`, which then takes it.
  bool FollowWindow();

  // The console's size as last handed to the program.
  ConsoleSize size;
};

}  // namespace termflag
