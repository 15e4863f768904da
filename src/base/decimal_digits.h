#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace termflag {

// The decimal digits of value, least significant first, as characters; returns how many there
// are (1 to the most the type can have). The one digit loop of the program's number formatting.
template <typename Unsigned, size_t N>
int32_t ReversedDecimalDigits(Unsigned value, char (&digits)[N]) {
  static_assert(std::is_unsigned_v<Unsigned>, "the digits of a magnitude");
  static_assert(N >= std::numeric_limits<Unsigned>::digits10 + 1, "room for the most digits");
  int32_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10u);
    value /= 10u;
  } while (value != 0u);
  return count;
}

}  // namespace termflag
