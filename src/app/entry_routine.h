#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace termflag {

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

// The program: opens the platform's console and runs the application on it until the user presses
// q or an error ends it, then gives the console back. After q it returns 0 at once, having printed
// nothing. After an error it reports the error, waits for Enter and returns 1, which is not a
// success. The one place that catches.
//
// With a recordPath, the session's input is recorded there as it runs (ScriptRecorder): the file
// is opened first, and where it cannot be, the routine says so on err and returns kUsageStatus
// before the console is opened. A recording that cannot be written is an error as any other.
int RunEntryRoutine(const std::function<PlatformConsole()>& openConsole,
                    const EntryStreams& streams, const std::string& recordPath = "");

}  // namespace termflag
