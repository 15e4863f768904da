// The entry routine: runs the application on this platform's console, and is the one place that
// catches. The device is destroyed, and the terminal given back, before anything is printed.
#include <cstdio>
#include <exception>

#include <unistd.h>

#include "app/application.h"
#include "app/report_exception.h"
#include "console/terminal/terminal_device.h"

int main() {
  bool failed = false;
  try {
    TerminalDevice device;
    Application app(device);
    app.RunFrameLoop();
  } catch (...) {
    ReportException(std::current_exception(), stdout);
    // Where standard output is not a terminal (redirected, say), the message would not be seen.
    if (!isatty(STDOUT_FILENO)) {
      ReportException(std::current_exception(), stderr);
    }
    failed = true;
  }
  std::fputs("Press Enter...", stdout);
  std::fflush(stdout);
  std::getchar();
  // An error is not a success.
  return failed ? 1 : 0;
}
