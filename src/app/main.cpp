// termflag on a POSIX terminal.
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "app/command_line.h"
#include "app/entry_routine.h"
#include "console/terminal/terminal_device.h"

int main(int argc, char** argv) {
  // --help and --version need no terminal: they are answered before the device is opened.
  const CommandLine commandLine = ParseCommandLine(argc - 1, argv + 1);
  if (commandLine.request != CommandLineRequest::kRun) {
    return AnswerCommandLine(commandLine, stdout, stderr);
  }
  return RunEntryRoutine([] { return std::make_unique<TerminalDevice>(); },
                         {stdin, stdout, stderr, isatty(STDOUT_FILENO) == 1});
}
