#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/ansi/terminal_encoder.h"
#include "console/ansi/terminal_input_decoder.h"
#include "console/console_device.h"

namespace termflag {

// The console of a browser page: an xterm.js terminal, whose size the page picks from its
// viewport, reached through bytes that the page's JavaScript carries both ways. Presentations
// append the terminal encoder's bytes to an outbox that the page empties into the terminal; the
// page puts the bytes the terminal reports (its mouse reports among them) into an inbox, which
// TakeInput decodes. Nothing here waits or calls out: the page drives every pass.
class WebConsoleDevice : public ConsoleDevice {
 public:
  // Input taken between two passes, at most: like a terminal's pending input, the rest waits in
  // the page for the next pass, so that a flood of pasted bytes cannot hold up a pass or grow the
  // heap.
  static constexpr size_t kInboxCapacity = 64 * 1024;

  // The page's terminal is `terminal` cells; where the page gives no size (0 x 0), it makes its
  // terminal the size Open is asked for. The size notice is for a terminal smaller than the grid,
  // which the page makes only until the program has taken a resize.
  WebConsoleDevice(SizeNoticeText sizeNotice, ConsoleSize terminal);

  // Queues the screen modes, once: the terminal then reports the mouse in SGR form by itself.
  // Returns the page's terminal's size, or `preferred` where the page gave none.
  ConsoleSize Open(ConsoleSize preferred) override;
  void Present(const GridView& grid) override;
  // Decodes the inbox. After a resize, the events of the bytes that came before it, then the
  // resize event, then the rest.
  void TakeInput(std::vector<ConsoleEvent>& events) override;

  // The page has made its terminal `terminal` cells: the next presentation repaints all of it for
  // that size, and the next TakeInput hands over a resize event. A size of no cells, or the size it
  // already has, changes nothing. Several resizes between two passes make one event, at the place
  // of the first, with the last size.
  void Resize(ConsoleSize terminal);

  // The terminal's size, which the page gives its terminal: 0 x 0 until Open where the page gave
  // none.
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
  // Feeds the decoder the inbox's bytes from `from` to `to` and takes their events; allWaiting
  // where they were all the page had, so that an ESC at their end is the Esc key.
  void Decode(size_t from, size_t to, bool allWaiting, std::vector<ConsoleEvent>& events);

  TerminalEncoder encoder;
  // xterm.js reads its input as UTF-8, so every glyph of the code page can be shown as itself, and
  // like xterm it fills erased cells with the current background.
  TerminalWindow window;
  TerminalInputDecoder decoder;
  std::string outbox;
  std::unique_ptr<char[]> inbox;
  size_t inboxLength = 0;
  // A resize not yet handed over, and how many inbox bytes came before it.
  bool resizePending = false;
  size_t resizedAfter = 0;
};

}  // namespace termflag
