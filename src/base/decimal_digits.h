#pragma once

#include <cstdint>

namespace termflag {

// The decimal digits of value, least significant first, as characters; returns how many there
// are (1 to 10). The one digit loop of the program's number formatting.
inline int32_t ReversedDecimalDigits(uint32_t value, char (&digits)[10]) {
  int32_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10u);
    value /= 10u;
  } while (value != 0u);
  return count;
}

}  // namespace termflag
