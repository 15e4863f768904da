#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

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

  // As "%d", "%u" or "%lld" writes it, for any integer type.
  template <typename Integer>
  FixedText& AppendDecimal(Integer value) {
    static_assert(std::is_integral_v<Integer>, "a number");
    if constexpr (std::is_signed_v<Integer>) {
      const int64_t wide = value;
      // The magnitude in unsigned arithmetic: -INT64_MIN does not fit an int64_t.
      return AppendDigits(wide < 0 ? 0u - static_cast<uint64_t>(wide) : static_cast<uint64_t>(wide),
                          wide < 0);
    } else {
      return AppendDigits(value, false);
    }
  }

  size_t Length() const { return length; }

 private:
  FixedText& AppendDigits(uint64_t magnitude, bool negative) {
    char digits[20];
    int32_t count = ReversedDecimalDigits(magnitude, digits);
    if (negative) {
      Put('-');
    }
    while (count > 0) {
      Put(digits[--count]);
    }
    return *this;
  }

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
