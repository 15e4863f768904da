#include "app/entry_routine.h"

#include <exception>

#include "app/application.h"
#include "app/command_line.h"
#include "app/report_exception.h"
#include "app/script_recorder.h"
#include "console/console_device.h"
#include "console/frame_pause.h"

namespace termflag {

namespace {

// All are destroyed, and the console given back, before the caller prints anything.
void RunOnConsole(const std::function<PlatformConsole()>& openConsole, ScriptRecorder* recorder) {
  const PlatformConsole console = openConsole();
  Application app(*console.device);
  if (recorder != nullptr) {
    app.RecordTo(*recorder);
  }
  app.Run(*console.pause);
  if (recorder != nullptr) {
    recorder->Finish();
  }
}

}  // namespace

int RunEntryRoutine(const std::function<PlatformConsole()>& openConsole,
                    const EntryStreams& streams, const std::string& recordPath) {
  ScriptRecorder recorder;
  std::string error;
  if (!recordPath.empty() && !recorder.Open(recordPath, error)) {
    Complain(streams.err, error);
    return kUsageStatus;
  }
  try {
    RunOnConsole(openConsole, recordPath.empty() ? nullptr : &recorder);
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

}  // namespace termflag
