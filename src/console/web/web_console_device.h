#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/console_device.h"
#include "console/ansi/terminal_encoder.h"
#include "console/ansi/terminal_input_decoder.h"

namespace termflag {

// The console of a browser page: an xterm.js terminal of the grid's size, reached through bytes
// that the page's JavaScript carries both ways. Presentations append the terminal encoder's bytes
// to an outbox that the page empties into the terminal; the page puts the bytes the terminal
// reports (its mouse reports among them) into an inbox, which TakeInput decodes. Nothing here
// waits or calls out: the page drives every pass.
class WebConsoleDevice : public ConsoleDevice {
 public:
  // Input taken between two passes, at most: like a terminal's pending input, the rest waits in
  // the page for the next pass, so that a flood of pasted bytes cannot hold up a pass or grow the
  // heap.
  static constexpr size_t kInboxCapacity = 64 * 1024;

  // The size notice is for a terminal smaller than the grid, which the page never makes.
  explicit WebConsoleDevice(SizeNoticeText sizeNotice);

  // Queues the screen modes, once: the terminal then reports the mouse in SGR form by itself.
  // The page makes the terminal width x height cells; the encoder takes that as its size.
  ConsoleSize Open(ConsoleSize preferred) override;
  void Present(const GridView& grid) override;
  void TakeInput(std::vector<ConsoleEvent>& events) override;

  // The screen Open asked for, which the page gives its terminal: 0 x 0 until then.
  int32_t Width() const { return window.width; }
  int32_t Height() const { return window.height; }

  // Where the page writes input bytes, and how many fit there before the next pass.
  char* InboxSpace() { return inbox.get() + inboxLength; }
  size_t InboxRoom() const { return kInboxCapacity - inboxLength; }
  // Takes count bytes that the page wrote at InboxSpace(); a count beyond the room is cut to it.
  void CommitInput(size_t count);

  // Moves every byte queued since the last call into `taken`, replacing what it held, and leaves
  // the outbox empty. The two strings trade storage, so that neither grows once both are warm.
  void TakeOutput(std::string& taken);

 private:
  TerminalEncoder encoder;
  // xterm.js reads its input as UTF-8, so every glyph of the code page can be shown as itself, and
  // like xterm it fills erased cells with the current background.
  TerminalWindow window{0, 0, true, true};
  TerminalInputDecoder decoder;
  std::string outbox;
  std::unique_ptr<char[]> inbox;
  size_t inboxLength = 0;
};

}  // namespace termflag
