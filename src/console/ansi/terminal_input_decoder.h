#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/console_event.h"

namespace termflag {

// Turns the bytes a terminal sends into console events: SGR mouse reports (ESC [ < b ; x ; y M or
// m), legacy X10 reports (ESC [ M b x y) and, for anything else, one key event per byte (with that
// byte as its key) or per escape sequence (with none). A byte-fed state machine with no timeouts
// and fixed state, so that the events do not depend on how the stream is split into reads, garbage
// never makes it loop or grow, and a lone ESC waits for the next byte to decide.
class TerminalInputDecoder {
 public:
  // The buttons held, as the console reports them: a press sets its bit, the release clears it;
  // motion and wheel reports leave it alone.
  uint32_t buttonState = 0;

  void Feed(const char* bytes, size_t count);
  // The events decoded so far and not yet taken, oldest first.
  const std::vector<ConsoleEvent>& Events() const { return events; }
  // Appends the events decoded so far to into and forgets them; their room is kept for the next.
  void TakeEvents(std::vector<ConsoleEvent>& into);

 private:
  enum class State { kGround, kEscape, kSs3, kCsiStart, kCsi, kSgrMouse, kX10Mouse };

  void Step(uint8_t byte);
  void StepSgrMouse(uint8_t byte);
  void StepX10Mouse(uint8_t byte);
  // The sequence so far is malformed: it becomes one key event and the byte starts afresh.
  void Abandon(uint8_t byte);
  void EmitKey(char key = 0);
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
