// A small program on the real terminal device, for the end-to-end tests: it presents a known
// 100 x 60 frame, shows every input record it receives, and ends at the first key.
#include <time.h>
#include <unistd.h>

#include <cstdio>

#include "base/termflag_error.h"
#include "console/terminal/terminal_device.h"
#include "support/probe_frame.h"

static void Run() {
  TerminalDevice device;
  device.SetBufferSize(kProbeWidth, kProbeHeight);
  device.SetWindowSize(kProbeWidth, kProbeHeight);
  device.SetMouseInputMode();
  device.HideCursor();
  ProbeFrame frame;
  frame.pid = static_cast<int32_t>(getpid());
  for (;;) {
    device.SetCursorPosition(2, 56);
    const std::vector<ConsoleCell> cells = frame.Cells();
    device.WriteCells(cells.data(), kProbeWidth, kProbeHeight);
    const uint32_t waiting = device.WaitingInputCount();
    for (uint32_t i = 0; i < waiting; ++i) {
      const ConsoleInputRecord record = device.ReadInput();
      if (record.eventType != kMouseEventType) {
        return;
      }
      frame.Record(record);
    }
    const timespec pause{0, 30 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}

int main() {
  try {
    Run();
  } catch (const TermflagError& message) {
    std::fprintf(stderr, "Exception: %s\n", message.what());
    return 1;
  }
  return 0;
}
