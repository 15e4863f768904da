#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/console_event.h"

namespace termflag {

// Turns the bytes a terminal sends into console events: SGR mouse reports (ESC [ < b ; x ; y M or
// m), legacy X10 reports (ESC [ M b x y), the keys' escape sequences (CSI and SS3, with Shift read
// from their modifier parameter; the table is in the source) and plain bytes, each the key that
// character is (CharacterKey). A sequence that is malformed or names no key the program knows is
// one key event without a key, and the bytes after it are read afresh.
//
// A byte-fed state machine with no timeouts and fixed state, so that garbage never makes it loop
// or grow, and so that the events do not depend on how the stream is split into reads: a sequence
// cut anywhere, even across passes, decodes as if it came whole, with one exception. A terminal
// sends Esc as a lone ESC byte, and ESC also starts every sequence, so only what follows can tell
// them apart. The device says when it has fed every byte that was waiting (EndOfWaitingInput); an
// ESC that is then the last byte fed is the Esc key, since a terminal writes each sequence whole
// and its bytes arrive together. So an ESC and the rest of its sequence are read as one only when
// they arrive in the same pass; a sequence cut right after its ESC, between two passes, is an Esc
// key and then its remaining bytes as they are.
class TerminalInputDecoder {
 public:
  // The buttons held, as the console reports them: a press sets its bit, the release clears it;
  // motion and wheel reports leave it alone.
  uint32_t buttonState = 0;

  void Feed(const char* bytes, size_t count);
  // Every byte waiting has been fed, and no more follow for now: an ESC at their end is the Esc
  // key. A device that stops reading while more bytes wait does not call it.
  void EndOfWaitingInput();
  // The events decoded so far and not yet taken, oldest first.
  const std::vector<ConsoleEvent>& Events() const { return events; }
  // Appends the events decoded so far to into and forgets them; their room is kept for the next.
  void TakeEvents(std::vector<ConsoleEvent>& into);

 private:
  enum class State {
    kGround,
    kEscape,
    kSs3,
    kCsiStart,
    kCsi,
    kLinuxFunctionKey,
    kSgrMouse,
    kX10Mouse
  };

  void Step(uint8_t byte);
  void StartParameters();
  // Takes a digit or a separator of at most `count` parameters; false for any other byte.
  bool TakeParameter(uint8_t byte, int32_t count);
  void StepSs3(uint8_t byte);
  void StepCsi(uint8_t byte);
  // Takes a byte of a CSI sequence of at most `count` parameters: true if it is the final byte,
  // the state then back at ground; false if it was a parameter or an intermediate byte, or
  // abandoned the sequence.
  bool EndsCsi(uint8_t byte, int32_t count);
  void StepLinuxFunctionKey(uint8_t byte);
  void StepSgrMouse(uint8_t byte);
  void StepX10Mouse(uint8_t byte);
  // The key that a CSI or SS3 sequence with these parameters and this final byte is.
  Key SequenceKey(bool csi, uint8_t final) const;
  // The sequence so far is malformed: it becomes one key event and the byte starts afresh.
  void Abandon(uint8_t byte);
  void EmitKey(Key key);
  void EmitMouse(int32_t button, int32_t column, int32_t row, bool release);

  std::vector<ConsoleEvent> events;
  State state = State::kGround;
  int32_t parameters[3] = {};
  int32_t parameterIndex = 0;
  bool malformed = false;
  uint8_t x10Bytes[3] = {};
  int32_t x10Count = 0;
};

}  // namespace termflag
