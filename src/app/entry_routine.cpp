#include "app/entry_routine.h"

#include <exception>

#include "app/application.h"
#include "app/report_exception.h"
#include "console/console_device.h"
#include "console/frame_pause.h"

int RunEntryRoutine(const std::function<PlatformConsole()>& openConsole,
                    const EntryStreams& streams) {
  bool failed = false;
  try {
    // All are destroyed, and the console given back, before anything is printed.
    const PlatformConsole console = openConsole();
    Application app(*console.device);
    app.RunFrameLoop(*console.pause);
  } catch (...) {
    ReportException(std::current_exception(), streams.out);
    if (!streams.outputIsConsole) {
      ReportException(std::current_exception(), streams.err);
    }
    failed = true;
  }
  std::fputs("Press Enter...", streams.out);
  std::fflush(streams.out);
  if (failed && !streams.outputIsConsole) {
    // Otherwise the program would seem to hang, waiting for a key it never asked for.
    std::fputs("Press Enter...", streams.err);
    std::fflush(streams.err);
  }
  std::fgetc(streams.in);
  return failed ? 1 : 0;
}
