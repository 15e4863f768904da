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

}  // namespace termflag
