#pragma once

#include <cstddef>
#include <cstdint>

#include "base/decimal_digits.h"

namespace termflag {

// Text composed into room of a fixed size, as snprintf composes it: always terminated, and cut,
// when it does not fit, to what does. For the few numbers a pass draws (the frame counter, the
// sliders' captions): snprintf's formatting is a large stretch of code, which every pass would
// bring back into the caches after the frame pause to turn six integers into digits.
class FixedText {
 public:
  // capacity > 0: the terminating NUL has a place.
  FixedText(char* room, size_t capacity) : room(room), capacity(capacity) { room[0] = '\0'; }

  FixedText& Append(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
      Put(*c);
    }
    return *this;
  }

  // As "%d" writes it.
  FixedText& AppendDecimal(int32_t value) {
    // The magnitude in unsigned arithmetic: -INT32_MIN does not fit an int32_t.
    const uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char digits[10];
    int32_t count = ReversedDecimalDigits(magnitude, digits);
    if (value < 0) {
      Put('-');
    }
    while (count > 0) {
      Put(digits[--count]);
    }
    return *this;
  }

  size_t Length() const { return length; }

 private:
  void Put(char c) {
    if (length + 1 < capacity) {
      room[length++] = c;
      room[length] = '\0';
    }
  }

  char* room;
  size_t capacity;
  size_t length = 0;
};

}  // namespace termflag
