// termflag on the Windows console.
#include <io.h>

#include <cstdio>
#include <memory>

#include "app/command_line.h"
#include "app/entry_routine.h"
#include "console/win32/win32_console_device.h"
#include "console/win32/win32_frame_pause.h"

int main(int argc, char** argv) {
  using namespace termflag;
  // --help and --version need no console: they are answered before the device is opened, as is a
  // --record whose file cannot be opened.
  const CommandLine commandLine = ParseCommandLine(argc - 1, argv + 1);
  if (commandLine.request != CommandLineRequest::kRun) {
    return AnswerCommandLine(commandLine, stdout, stderr);
  }
  return RunEntryRoutine(
      [] {
        return PlatformConsole{std::make_unique<Win32ConsoleDevice>(),
                               std::make_unique<Win32FramePause>()};
      },
      {stdin, stdout, stderr, _isatty(_fileno(stdout)) != 0}, commandLine.recordPath);
}
