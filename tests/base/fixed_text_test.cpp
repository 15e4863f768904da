/*
 * Builds texts in caller-owned buffers with FixedText and compares them with what snprintf writes
 * for the same values. Append and AppendDecimal chain on a temporary that is gone at the end of
 * the statement, so the finished, terminated text must be in the buffer by then.
 */
#include "base/fixed_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>

namespace termflag {

// Whatever the room, the text is what snprintf would make of the same pieces.
TEST(FixedTextTest, ComposesAsSnprintfDoesCutWhereTheRoomEnds) {
  const int32_t values[] = {0,
                            7,
                            -7,
                            10,
                            -10,
                            736,
                            10000000,
                            -2000000000,
                            std::numeric_limits<int32_t>::max(),
                            std::numeric_limits<int32_t>::min()};
  for (const int32_t value : values) {
    // The longest text, with the int32_t minimum, is 28 characters and a terminator, so these
    // capacities cut it in the label, the separator and the digits, and also leave it whole. A
    // capacity of 20 holds 19 characters, which turns 736 into "Spring Constant: 73"; a capacity
    // of 1 holds only the terminator.
    for (size_t capacity = 1; capacity <= 32; ++capacity) {
      SCOPED_TRACE(testing::Message() << value << " in " << capacity << " bytes");
      char expected[32];
      std::snprintf(expected, capacity, "%s: %d", "Spring Constant", static_cast<int>(value));
      char text[32];
      FixedText(text, capacity).Append("Spring Constant").Append(": ").AppendDecimal(value);
      EXPECT_STREQ(text, expected);
    }
  }
}

// The pass numbers and buttons of a replay script's lines: 64-bit and unsigned numbers, as "%lld"
// and "%u" write them.
TEST(FixedTextTest, WritesEveryIntegerTypeAsPrintfDoes) {
  const int64_t wide[] = {0, -1, int64_t{1} << 32, std::numeric_limits<int64_t>::max(),
                          std::numeric_limits<int64_t>::min()};
  for (const int64_t value : wide) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "@ %lld", static_cast<long long>(value));
    char text[32];
    FixedText(text, sizeof text).Append("@ ").AppendDecimal(value);
    EXPECT_STREQ(text, expected);
  }
  // 4000000000 is above the int32_t maximum, so passing through a signed 32-bit value would print
  // -294967296.
  for (const uint32_t value : {0u, 4000000000u, std::numeric_limits<uint32_t>::max()}) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%u", static_cast<unsigned>(value));
    char text[32];
    FixedText(text, sizeof text).AppendDecimal(value);
    EXPECT_STREQ(text, expected);
  }
  char text[32];
  FixedText(text, sizeof text).AppendDecimal(int16_t{-32768});
  EXPECT_STREQ(text, "-32768");
}

}  // namespace termflag
