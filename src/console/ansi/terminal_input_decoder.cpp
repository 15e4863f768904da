#include "console/ansi/terminal_input_decoder.h"

#include <algorithm>
#include <iterator>

namespace termflag {

static constexpr uint8_t kEscape = 0x1B;

// Wider than any coordinate an event can hold, small enough that ten times it cannot overflow.
static constexpr int32_t kParameterLimit = 1000000;
// Button codes are one byte: wheel 64, buttons 8 to 11 at 128.
static constexpr int32_t kLargestButtonCode = 255;
static constexpr int32_t kCoordinateLimit = 32767;
static constexpr int32_t kSgrMouseParameters = 3;
// A key number and a modifier.
static constexpr int32_t kKeyParameters = 2;

// Button byte of a mouse report (X10 and SGR alike). Bits 2-4 are Shift, Meta and Control, which
// the events do not carry.
static constexpr int32_t kButtonBits = 0x3;
static constexpr int32_t kMotionBit = 32;
static constexpr int32_t kWheelBit = 64;
static constexpr int32_t kExtraButtonBit = 128;  // buttons 8 to 11
static constexpr int32_t kX10Release = 3;
static constexpr int32_t kX10Offset = 32;

// A key sequence's modifier parameter is 1 plus these bits; absent, or 0, it is 1: no modifier.
static constexpr int32_t kShiftBit = 1;

// The keys whose sequences end in a letter: CSI or SS3, then either nothing, the modifier alone
// (ESC O 2 P, CSI 2 A) or 1 and the modifier (CSI 1 ; 2 A). The final byte names the key.
struct LetterKey {
  uint8_t final;
  NamedKey key;
  bool shift;
  bool csiOnly;
};
static constexpr LetterKey kLetterKeys[] = {
    {'A', NamedKey::kUp, false, false},
    {'B', NamedKey::kDown, false, false},
    {'C', NamedKey::kRight, false, false},
    {'D', NamedKey::kLeft, false, false},
    {'H', NamedKey::kHome, false, false},
    {'F', NamedKey::kEnd, false, false},
    {'P', NamedKey::kF1, false, false},
    {'Q', NamedKey::kF2, false, false},
    {'R', NamedKey::kF3, false, false},
    {'S', NamedKey::kF4, false, false},
    {'Z', NamedKey::kTab, true, true},  // back tab
    // rxvt's Shift with the arrows; its Control with them is SS3 and the same letters.
    {'a', NamedKey::kUp, true, true},
    {'b', NamedKey::kDown, true, true},
    {'c', NamedKey::kRight, true, true},
    {'d', NamedKey::kLeft, true, true},
};

// The keys sent as CSI, a key number, optionally ; and the modifier, and '~' (or, from rxvt, '$'
// for the key with Shift). Home and End have two numbers each: 1 and 4 from xterm's VT220 mode and
// the Linux console, 7 and 8 from rxvt.
struct NumberedKey {
  int32_t number;
  NamedKey key;
};
static constexpr NumberedKey kNumberedKeys[] = {
    {1, NamedKey::kHome},   {2, NamedKey::kInsert},   {3, NamedKey::kDelete}, {4, NamedKey::kEnd},
    {5, NamedKey::kPageUp}, {6, NamedKey::kPageDown}, {7, NamedKey::kHome},   {8, NamedKey::kEnd},
    {11, NamedKey::kF1},    {12, NamedKey::kF2},      {13, NamedKey::kF3},    {14, NamedKey::kF4},
    {15, NamedKey::kF5},    {17, NamedKey::kF6},      {18, NamedKey::kF7},    {19, NamedKey::kF8},
    {20, NamedKey::kF9},    {21, NamedKey::kF10},     {23, NamedKey::kF11},   {24, NamedKey::kF12},
};
static constexpr uint8_t kNumberedFinal = '~';
static constexpr uint8_t kRxvtShiftedFinal = '$';

// The Linux console's F1 to F5: ESC [ [ and A to E.
static constexpr uint8_t kLinuxFunctionKeyIntroducer = '[';
static constexpr NamedKey kLinuxFunctionKeys[] = {NamedKey::kF1, NamedKey::kF2, NamedKey::kF3,
                                                  NamedKey::kF4, NamedKey::kF5};
static constexpr int32_t kLinuxFunctionKeyCount =
    static_cast<int32_t>(std::size(kLinuxFunctionKeys));

static bool IsCsiParameterOrIntermediate(uint8_t byte) {
  return byte >= 0x20 && byte <= 0x3F;
}
static bool IsCsiFinal(uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}
static bool IsPrintable(uint8_t byte) {
  return byte >= 0x20 && byte <= 0x7E;
}

// A named key with the modifier parameter `modifier`; Alt, Control or Meta make it a key the
// program does not know, since it binds none of them and a terminal may have a meaning of its own
// for them (Control with the arrows moves by words).
static Key ModifiedKey(NamedKey key, bool shift, int32_t modifier) {
  const int32_t bits = std::max(modifier, 1) - 1;
  if ((bits & ~kShiftBit) != 0) {
    return Key{};
  }
  return Key{key, 0, shift || bits == kShiftBit};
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

void TerminalInputDecoder::EndOfWaitingInput() {
  if (state == State::kEscape) {
    EmitKey(CharacterKey(static_cast<char>(kEscape)));
    state = State::kGround;
  }
}

void TerminalInputDecoder::Step(uint8_t byte) {
  switch (state) {
    case State::kGround:
      if (byte == kEscape) {
        state = State::kEscape;
      } else {
        EmitKey(CharacterKey(static_cast<char>(byte)));
      }
      return;
    case State::kEscape:
      if (byte == '[') {
        state = State::kCsiStart;
      } else if (byte == 'O') {
        state = State::kSs3;
        StartParameters();
      } else if (byte == kEscape) {
        // The first ESC was a key of its own; the second waits.
        EmitKey(CharacterKey(static_cast<char>(kEscape)));
      } else {
        EmitKey(Key{});  // Alt with a key
        state = State::kGround;
      }
      return;
    case State::kSs3:
      StepSs3(byte);
      return;
    case State::kCsiStart:
      if (byte == '<') {
        state = State::kSgrMouse;
        StartParameters();
      } else if (byte == 'M') {
        state = State::kX10Mouse;
        x10Count = 0;
      } else if (byte == kLinuxFunctionKeyIntroducer) {
        state = State::kLinuxFunctionKey;
      } else {
        state = State::kCsi;
        StartParameters();
        Step(byte);
      }
      return;
    case State::kCsi:
      StepCsi(byte);
      return;
    case State::kLinuxFunctionKey:
      StepLinuxFunctionKey(byte);
      return;
    case State::kSgrMouse:
      StepSgrMouse(byte);
      return;
    case State::kX10Mouse:
      StepX10Mouse(byte);
      return;
  }
}

void TerminalInputDecoder::StartParameters() {
  std::fill(std::begin(parameters), std::end(parameters), 0);
  parameterIndex = 0;
  malformed = false;
}

bool TerminalInputDecoder::TakeParameter(uint8_t byte, int32_t count) {
  if (byte >= '0' && byte <= '9') {
    if (parameterIndex < count) {
      parameters[parameterIndex] =
          std::min(parameters[parameterIndex] * 10 + (byte - '0'), kParameterLimit);
    }
    return true;
  }
  if (byte == ';') {
    if (parameterIndex < count) {
      ++parameterIndex;
    }
    malformed = malformed || parameterIndex >= count;
    return true;
  }
  return false;
}

// SS3 is followed by its final byte at once, or by a modifier first; any other printable byte
// ends it.
void TerminalInputDecoder::StepSs3(uint8_t byte) {
  if (TakeParameter(byte, kKeyParameters)) {
    return;
  }
  if (!IsPrintable(byte)) {
    Abandon(byte);
    return;
  }
  state = State::kGround;
  EmitKey(malformed ? Key{} : SequenceKey(false, byte));
}

void TerminalInputDecoder::StepCsi(uint8_t byte) {
  // rxvt ends its shifted keys with '$', elsewhere an intermediate byte, and ends them after
  // plain numbers. A terminal sends the other sequences with '$' in them only to answer a request,
  // which the program never makes; those with a private parameter ('?') are read to their end.
  if (byte == kRxvtShiftedFinal && !malformed) {
    state = State::kGround;
    EmitKey(SequenceKey(true, byte));
    return;
  }
  if (EndsCsi(byte, kKeyParameters)) {
    EmitKey(malformed ? Key{} : SequenceKey(true, byte));
  }
}

bool TerminalInputDecoder::EndsCsi(uint8_t byte, int32_t count) {
  if (TakeParameter(byte, count)) {
    return false;
  }
  if (IsCsiParameterOrIntermediate(byte)) {
    malformed = true;
    return false;
  }
  if (!IsCsiFinal(byte)) {
    Abandon(byte);
    return false;
  }
  state = State::kGround;
  return true;
}

void TerminalInputDecoder::StepLinuxFunctionKey(uint8_t byte) {
  if (!IsPrintable(byte)) {
    Abandon(byte);
    return;
  }
  state = State::kGround;
  const bool known = byte >= 'A' && byte < 'A' + kLinuxFunctionKeyCount;
  EmitKey(known ? Key{kLinuxFunctionKeys[byte - 'A'], 0, false} : Key{});
}

Key TerminalInputDecoder::SequenceKey(bool csi, uint8_t final) const {
  const bool twoParameters = parameterIndex == 1;
  if (final == kNumberedFinal || final == kRxvtShiftedFinal) {
    const bool rxvtShifted = final == kRxvtShiftedFinal;
    if (!csi || (rxvtShifted && twoParameters)) {
      return Key{};
    }
    for (const NumberedKey& numbered : kNumberedKeys) {
      if (numbered.number == parameters[0]) {
        return ModifiedKey(numbered.key, rxvtShifted, twoParameters ? parameters[1] : 0);
      }
    }
    return Key{};
  }
  // With two parameters the first is the key number, 1 for every one of these keys.
  if (twoParameters && parameters[0] > 1) {
    return Key{};
  }
  for (const LetterKey& letter : kLetterKeys) {
    if (letter.final == final && (csi || !letter.csiOnly)) {
      return ModifiedKey(letter.key, letter.shift, parameters[twoParameters ? 1 : 0]);
    }
  }
  return Key{};
}

void TerminalInputDecoder::StepSgrMouse(uint8_t byte) {
  if (!EndsCsi(byte, kSgrMouseParameters)) {
    return;
  }
  if (malformed || parameterIndex != 2 || (byte != 'M' && byte != 'm') ||
      parameters[0] > kLargestButtonCode) {
    EmitKey(Key{});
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
  EmitKey(Key{});
  state = State::kGround;
  Step(byte);
}

void TerminalInputDecoder::EmitKey(Key key) {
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
