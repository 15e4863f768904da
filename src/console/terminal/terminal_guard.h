#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/terminal/terminal_write.h"

namespace termflag {

// What a write leaves the terminal inside when it is cut short: once its first `opened` bytes have
// gone out, something that the escape sequence `close` ends (a frame's synchronized update, which
// the frame's own end closes when it goes out whole). Nothing, with close empty.
struct WriteBracket {
  size_t opened = 0;
  std::string_view close;
};

// The process's hold on the terminal of its standard input and output. While a guard lives, that
// terminal is in raw mode (and the one on standard output, where that is another, has its output
// processing off), output goes out through a descriptor of the guard's own, and signal handlers
// give the terminal back when a signal ends the program, or stops it (Ctrl+Z, SIGTTIN, SIGTTOU).
// After any stop, SIGSTOP's too, the next write first takes the terminal again. The destructor
// gives it back too.
//
// The handlers can only reach what lives in static storage, so the guard's state lives there, and
// there is one guard at a time: a second is refused while the first lives. The handlers touch
// nothing else, and the rest of the program changes that state only through this interface, which
// holds the asynchronous signals back while it does.
class TerminalGuard {
 public:
  // Throws TermflagError when another guard holds the terminal, or when the settings of the
  // terminal on standard input cannot be read or changed.
  TerminalGuard();
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  // Records a change about to be made to the terminal: undo is written when the terminal is given
  // back, before the inverses of the earlier changes; redo when the program takes the terminal
  // again after a stop, after the earlier changes. Either may be empty. Throws TermflagError, and
  // records nothing, when either no longer fits the fixed space for them: the caller must then not
  // make the change.
  void RecordChange(std::string_view redo, std::string_view undo);

  // Writes to the terminal as WriteFully does, with the asynchronous signals held back, so that no
  // handler writes into the middle of an escape sequence. A write cut short inside its bracket
  // leaves the terminal there: the guard then writes the bracket's close before anything else, the
  // next write or the bytes that give the terminal back, so that every close it sends ends what
  // is open. Until that close has gone out, nothing of a later write does. When the program has
  // continued after a stop since the last write, it then takes the terminal again: raw mode, then
  // the redo of every recorded change; TakeResize then says so, for the caller to repaint
  // everything.
  WriteResult Write(const char* bytes, size_t count, int32_t stallMilliseconds,
                    const WriteBracket& bracket = WriteBracket());

  // Whether the window may have changed size since the last call: a SIGWINCH came, or the program
  // continued after a stop, which also leaves unknown what the terminal shows.
  bool TakeResize();
  // Whether the program has continued after a stop since the last call: what the terminal shows
  // is then unknown, even where its size is as it was.
  bool TakeScreenUnknown();

  // Whether input may be waiting: some has arrived since the last call, or this is the first
  // call, or the terminal cannot tell when input arrives (then always). A caller that leaves
  // arrived input unread calls KeepInputArrival, so that the next call says so again.
  bool TakeInputArrival();
  void KeepInputArrival();

  // Whether the output terminal has hung up, or failed.
  bool HungUp() const;
};

}  // namespace termflag
