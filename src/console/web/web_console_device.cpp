#include "console/web/web_console_device.h"

#include <algorithm>

#include "console/ansi/screen_modes.h"

namespace termflag {

WebConsoleDevice::WebConsoleDevice(SizeNoticeText sizeNotice)
    : encoder(sizeNotice), inbox(std::make_unique<char[]>(kInboxCapacity)) {}

ConsoleSize WebConsoleDevice::Open(ConsoleSize preferred) {
  window.width = preferred.width;
  window.height = preferred.height;
  outbox += ScreenModesOn(ScreenModeSet::kInteractive);
  return preferred;
}

void WebConsoleDevice::Present(const GridView& grid) {
  encoder.Encode(grid, window, outbox);
}

void WebConsoleDevice::TakeInput(std::vector<ConsoleEvent>& events) {
  decoder.Feed(inbox.get(), inboxLength);
  // A full inbox may have left bytes waiting in the page.
  if (InboxRoom() > 0) {
    decoder.EndOfWaitingInput();
  }
  inboxLength = 0;
  decoder.TakeEvents(events);
}

void WebConsoleDevice::CommitInput(size_t count) {
  inboxLength += std::min(count, InboxRoom());
}

void WebConsoleDevice::TakeOutput(std::string& taken) {
  taken.clear();
  taken.swap(outbox);
}

}  // namespace termflag
