#pragma once

#include <cstdio>
#include <functional>
#include <memory>

class ConsoleDevice;
class FramePause;

// What a platform gives the program: its console device, and the pause between passes, which may
// act on the device (a terminal repaints during it after a resize), and so is destroyed first.
struct PlatformConsole {
  std::unique_ptr<ConsoleDevice> device;
  std::unique_ptr<FramePause> pause;
};

// Where the entry routine reports an error and waits for Enter.
struct EntryStreams {
  std::FILE* in;
  std::FILE* out;
  std::FILE* err;
  // Whether out is the console: where it is not (redirected, say), nobody would see the report
  // there, so it goes to err as well.
  bool outputIsConsole;
};

// The program: opens the platform's console, runs the application on it until an error ends it,
// gives the console back, reports the error, waits for Enter, and returns the exit status (1
// after an error, which is not a success). The one place that catches.
int RunEntryRoutine(const std::function<PlatformConsole()>& openConsole,
                    const EntryStreams& streams);
