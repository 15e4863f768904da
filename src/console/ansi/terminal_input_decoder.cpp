#include "console/ansi/terminal_input_decoder.h"

#include <algorithm>

namespace termflag {

static constexpr uint8_t kEscape = 0x1B;

// Wider than any coordinate an event can hold, small enough that ten times it cannot overflow.
static constexpr int32_t kParameterLimit = 1000000;
// Button codes are one byte: wheel 64, buttons 8 to 11 at 128.
static constexpr int32_t kLargestButtonCode = 255;
static constexpr int32_t kCoordinateLimit = 32767;

// Button byte of a mouse report (X10 and SGR alike). Bits 2-4 are Shift, Meta and Control, which
// the events do not carry.
static constexpr int32_t kButtonBits = 0x3;
static constexpr int32_t kMotionBit = 32;
static constexpr int32_t kWheelBit = 64;
static constexpr int32_t kExtraButtonBit = 128;  // buttons 8 to 11
static constexpr int32_t kX10Release = 3;
static constexpr int32_t kX10Offset = 32;

static bool IsCsiParameterOrIntermediate(uint8_t byte) {
  return byte >= 0x20 && byte <= 0x3F;
}
static bool IsCsiFinal(uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

void TerminalInputDecoder::TakeEvents(std::vector<ConsoleEvent>& into) {
  into.insert(into.end(), events.begin(), events.end());
  events.clear();
}

void TerminalInputDecoder::Feed(const char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    Step(static_cast<uint8_t>(bytes[i]));
  }
}

void TerminalInputDecoder::Step(uint8_t byte) {
  switch (state) {
    case State::kGround:
      if (byte == kEscape) {
        state = State::kEscape;
      } else {
        EmitKey(static_cast<char>(byte));
      }
      return;
    case State::kEscape:
      if (byte == '[') {
        state = State::kCsiStart;
      } else if (byte == 'O') {
        state = State::kSs3;
      } else if (byte == kEscape) {
        EmitKey(
            static_cast<char>(kEscape));  // the first ESC was a key of its own; the second waits
      } else {
        EmitKey();  // Alt with a key
        state = State::kGround;
      }
      return;
    case State::kSs3:
      if (byte == kEscape) {
        Abandon(byte);
      } else {
        EmitKey();
        state = State::kGround;
      }
      return;
    case State::kCsiStart:
      if (byte == '<') {
        state = State::kSgrMouse;
        parameters[0] = parameters[1] = parameters[2] = 0;
        parameterIndex = 0;
        malformed = false;
        return;
      }
      if (byte == 'M') {
        state = State::kX10Mouse;
        x10Count = 0;
        return;
      }
      state = State::kCsi;
      Step(byte);
      return;
    case State::kCsi:
      if (IsCsiFinal(byte)) {
        EmitKey();
        state = State::kGround;
      } else if (!IsCsiParameterOrIntermediate(byte)) {
        Abandon(byte);
      }
      return;
    case State::kSgrMouse:
      StepSgrMouse(byte);
      return;
    case State::kX10Mouse:
      StepX10Mouse(byte);
      return;
  }
}

void TerminalInputDecoder::StepSgrMouse(uint8_t byte) {
  if (byte >= '0' && byte <= '9') {
    if (parameterIndex < 3) {
      parameters[parameterIndex] =
          std::min(parameters[parameterIndex] * 10 + (byte - '0'), kParameterLimit);
    }
    return;
  }
  if (byte == ';') {
    if (parameterIndex < 3) {
      ++parameterIndex;
    }
    malformed = malformed || parameterIndex > 2;
    return;
  }
  if (IsCsiParameterOrIntermediate(byte)) {
    malformed = true;
    return;
  }
  if (!IsCsiFinal(byte)) {
    Abandon(byte);
    return;
  }
  state = State::kGround;
  if (malformed || parameterIndex != 2 || (byte != 'M' && byte != 'm') ||
      parameters[0] > kLargestButtonCode) {
    EmitKey();
    return;
  }
  EmitMouse(parameters[0], parameters[1], parameters[2], byte == 'm');
}

void TerminalInputDecoder::StepX10Mouse(uint8_t byte) {
  // Every byte of the report is offset by 32, so a smaller one cannot belong to it.
  if (byte < kX10Offset) {
    Abandon(byte);
    return;
  }
  x10Bytes[x10Count++] = byte;
  if (x10Count < 3) {
    return;
  }
  state = State::kGround;
  const int32_t button = x10Bytes[0] - kX10Offset;
  const bool release =
      (button & (kMotionBit | kWheelBit)) == 0 && (button & kButtonBits) == kX10Release;
  EmitMouse(button, x10Bytes[1] - kX10Offset, x10Bytes[2] - kX10Offset, release);
}

void TerminalInputDecoder::Abandon(uint8_t byte) {
  EmitKey();
  state = State::kGround;
  Step(byte);
}

void TerminalInputDecoder::EmitKey(char key) {
  events.push_back(KeyEvent(key));
}

void TerminalInputDecoder::EmitMouse(int32_t button, int32_t column, int32_t row, bool release) {
  if ((button & (kMotionBit | kWheelBit | kExtraButtonBit)) == 0) {
    const int32_t which = button & kButtonBits;
    // An X10 release does not say which button; it releases them all.
    const uint32_t bit = which == 0   ? kLeftButton
                         : which == 1 ? kMiddleButton
                         : which == 2 ? kRightButton
                                      : kLeftButton | kMiddleButton | kRightButton;
    if (release) {
      buttonState &= ~bit;
    } else if (which != kX10Release) {
      buttonState |= bit;
    }
  }
  events.push_back(MouseEvent(static_cast<int16_t>(std::clamp(column - 1, 0, kCoordinateLimit)),
                              static_cast<int16_t>(std::clamp(row - 1, 0, kCoordinateLimit)),
                              buttonState));
}

}  // namespace termflag
