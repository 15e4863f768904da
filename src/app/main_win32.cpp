// The entry routine on Windows: runs the application on the process's console, and is the one place
// that catches. The device is destroyed, and the console given back, before anything is printed.
#include <io.h>

#include <cstdio>
#include <exception>

#include "app/application.h"
#include "app/report_exception.h"
#include "console/win32/win32_console_device.h"

int main() {
  bool failed = false;
  try {
    Win32ConsoleDevice device;
    Application app(device);
    app.RunFrameLoop();
  } catch (...) {
    ReportException(std::current_exception(), stdout);
    // Where standard output is not the console (redirected, say), the message would not be seen.
    if (!_isatty(_fileno(stdout))) {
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
