#include "console/web/web_console_device.h"

#include <algorithm>

#include "console/terminal/screen_modes.h"

WebConsoleDevice::WebConsoleDevice() : inbox(std::make_unique<char[]>(kInboxCapacity)) {
  // xterm.js reads its input as UTF-8, so every glyph of the code page can be shown as itself.
  encoder.utf8 = true;
}

void WebConsoleDevice::Open(int32_t width, int32_t height) {
  encoder.terminalWidth = width;
  encoder.terminalHeight = height;
  outbox += ScreenModesOn();
}

void WebConsoleDevice::Present(const GridView& grid) {
  encoder.Encode(grid.cells, grid.width, grid.height, grid.cursorX, grid.cursorY, outbox);
}

void WebConsoleDevice::TakeInput(std::vector<ConsoleEvent>& events) {
  decoder.Feed(inbox.get(), inboxLength);
  inboxLength = 0;
  events.insert(events.end(), decoder.events.begin(), decoder.events.end());
  decoder.events.clear();
}

void WebConsoleDevice::CommitInput(size_t count) {
  inboxLength += std::min(count, InboxRoom());
}

void WebConsoleDevice::TakeOutput(std::string& taken) {
  taken.clear();
  taken.swap(outbox);
}
