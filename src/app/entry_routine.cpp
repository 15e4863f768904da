#include "app/entry_routine.h"

#include <exception>

#include "app/application.h"
#include "app/report_exception.h"
#include "console/console_device.h"

namespace {

// Both are destroyed, and the console given back, before the caller prints anything.
void RunOnDevice(const std::function<std::unique_ptr<ConsoleDevice>()>& openDevice) {
  const std::unique_ptr<ConsoleDevice> device = openDevice();
  Application app(*device);
  app.Run();
}

}  // namespace

int RunEntryRoutine(const std::function<std::unique_ptr<ConsoleDevice>()>& openDevice,
                    const EntryStreams& streams) {
  try {
    RunOnDevice(openDevice);
    return 0;
  } catch (...) {
    ReportException(std::current_exception(), streams.out);
    if (!streams.outputIsConsole) {
      ReportException(std::current_exception(), streams.err);
    }
  }
  std::fputs("Press Enter...", streams.out);
  std::fflush(streams.out);
  if (!streams.outputIsConsole) {
    // Otherwise the program would seem to hang, waiting for a key it never asked for.
    std::fputs("Press Enter...", streams.err);
    std::fflush(streams.err);
  }
  std::fgetc(streams.in);
  return 1;
}
