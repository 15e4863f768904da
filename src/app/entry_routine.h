#pragma once

#include <cstdio>
#include <functional>
#include <memory>

class ConsoleDevice;

// Where the entry routine reports an error and waits for Enter.
struct EntryStreams {
  std::FILE* in;
  std::FILE* out;
  std::FILE* err;
  // Whether out is the console: where it is not (redirected, say), nobody would see the report
  // there, so it goes to err as well.
  bool outputIsConsole;
};

// The program: opens the platform's console device, runs the application on it until an error
// ends it, gives the console back, reports the error, waits for Enter, and returns the exit status
// (1 after an error, which is not a success). The one place that catches.
int RunEntryRoutine(const std::function<std::unique_ptr<ConsoleDevice>()>& openDevice,
                    const EntryStreams& streams);
