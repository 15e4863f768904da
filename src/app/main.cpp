// termflag on a POSIX terminal.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <utility>

#include "app/command_line.h"
#include "app/entry_routine.h"
#include "app/size_notice.h"
#include "console/terminal/terminal_device.h"
#include "console/terminal/terminal_frame_pause.h"

int main(int argc, char** argv) {
  using namespace termflag;
  // --help and --version need no terminal: they are answered before the device is opened, as is a
  // --record whose file cannot be opened.
  const CommandLine commandLine = ParseCommandLine(argc - 1, argv + 1);
  if (commandLine.request != CommandLineRequest::kRun) {
    return AnswerCommandLine(commandLine, stdout, stderr);
  }
  return RunEntryRoutine(
      [] {
        auto device = std::make_unique<TerminalDevice>(TermflagSizeNotice);
        auto pause = std::make_unique<TerminalFramePause>(*device);
        return PlatformConsole{std::move(device), std::move(pause)};
      },
      {stdin, stdout, stderr, isatty(STDOUT_FILENO) == 1}, commandLine.recordPath);
}
