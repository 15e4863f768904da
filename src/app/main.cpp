// termflag on a POSIX terminal.
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "app/entry_routine.h"
#include "console/terminal/terminal_device.h"

int main() {
  return RunEntryRoutine([] { return std::make_unique<TerminalDevice>(); },
                         {stdin, stdout, stderr, isatty(STDOUT_FILENO) == 1});
}
