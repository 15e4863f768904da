// termflag on the Windows console.
#include <io.h>

#include <cstdio>
#include <memory>

#include "app/entry_routine.h"
#include "console/win32/win32_console_device.h"
#include "console/win32/win32_frame_pause.h"

int main() {
  return RunEntryRoutine(
      [] {
        return PlatformConsole{std::make_unique<Win32ConsoleDevice>(),
                               std::make_unique<Win32FramePause>()};
      },
      {stdin, stdout, stderr, _isatty(_fileno(stdout)) != 0});
}
