// A small program on the real terminal device, for the end-to-end tests: it presents a known
// 100 x 60 frame whatever the window's size, shows every mouse event it receives, and ends at the
// first key.
#include <time.h>
#include <unistd.h>

#include <cstdio>

#include "app/size_notice.h"
#include "base/termflag_error.h"
#include "console/terminal/terminal_device.h"
#include "testing/terminal_model/probe_frame.h"

namespace termflag {

static void Run() {
  TerminalDevice device(TermflagSizeNotice);
  device.Open(ConsoleSize{kProbeWidth, kProbeHeight});
  ProbeFrame frame;
  frame.pid = static_cast<int32_t>(getpid());
  std::vector<ConsoleEvent> events;
  for (;;) {
    const std::vector<ConsoleCell> cells = frame.Cells();
    device.Present(GridView{cells.data(), kProbeWidth, kProbeHeight, 2, 56});
    events.clear();
    device.TakeInput(events);
    for (const ConsoleEvent& event : events) {
      if (event.kind == ConsoleEvent::Kind::kKey) {
        return;
      }
      if (event.kind == ConsoleEvent::Kind::kMouse) {
        frame.Record(event);
      }
    }
    const timespec pause{0, 30 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace termflag

int main() {
  using namespace termflag;
  try {
    Run();
  } catch (const TermflagError& message) {
    std::fprintf(stderr, "Exception: %s\n", message.what());
    return 1;
  }
  return 0;
}
