#include "console/web/web_console_device.h"

#include <algorithm>

#include "console/ansi/screen_modes.h"

namespace termflag {

WebConsoleDevice::WebConsoleDevice(SizeNoticeText sizeNotice, ConsoleSize terminal)
    : encoder(sizeNotice),
      window{terminal.width, terminal.height, true, true},
      inbox(std::make_unique<char[]>(kInboxCapacity)) {}

ConsoleSize WebConsoleDevice::Open(ConsoleSize preferred) {
  if (window.width <= 0 || window.height <= 0) {
    window.width = preferred.width;
    window.height = preferred.height;
  }
  outbox += ScreenModesOn(ScreenModeSet::kInteractive);
  return ConsoleSize{window.width, window.height};
}

void WebConsoleDevice::Present(const GridView& grid) {
  if (grid.repaint) {
    encoder.Invalidate();
  }
  encoder.Encode(grid, window, outbox);
}

void WebConsoleDevice::TakeInput(std::vector<ConsoleEvent>& events) {
  size_t decoded = 0;
  if (resizePending) {
    // The bytes before the resize were all the page had then, unless they filled the inbox.
    Decode(0, resizedAfter, resizedAfter < kInboxCapacity, events);
    events.push_back(ResizeEvent(window.width, window.height));
    resizePending = false;
    decoded = resizedAfter;
  }
  // A full inbox may have left bytes waiting in the page.
  Decode(decoded, inboxLength, InboxRoom() > 0, events);
  inboxLength = 0;
}

void WebConsoleDevice::Decode(size_t from, size_t to, bool allWaiting,
                              std::vector<ConsoleEvent>& events) {
  decoder.Feed(inbox.get() + from, to - from);
  if (allWaiting) {
    decoder.EndOfWaitingInput();
  }
  decoder.TakeEvents(events);
}

void WebConsoleDevice::Resize(ConsoleSize terminal) {
  if (terminal.width <= 0 || terminal.height <= 0 ||
      (terminal.width == window.width && terminal.height == window.height)) {
    return;
  }
  if (!resizePending) {
    resizePending = true;
    resizedAfter = inboxLength;
  }
  window.width = terminal.width;
  window.height = terminal.height;
  // What the terminal shows is no longer known, even where it is back at the size the last
  // presentation was for: xterm.js drops the rows and columns it no longer has.
  encoder.Invalidate();
}

void WebConsoleDevice::CommitInput(size_t count) {
  inboxLength += std::min(count, InboxRoom());
}

void WebConsoleDevice::TakeOutput(std::string& taken) {
  taken.clear();
  taken.swap(outbox);
}

}  // namespace termflag
