/*
 * Runs doubles and 64-bit integers at and beyond the int32_t limits through the range check, the
 * truncation and the clamp.
 */
#include "base/int32_range.h"

#include <limits>

#include <gtest/gtest.h>

namespace termflag {

TEST(Int32RangeTest, TruncatesTowardZeroAndSaturatesOutsideTheRange) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    bool fits;
    int32_t truncated;
  };
  // The fraction is dropped before the range is judged, so 2147483647.9 still fits and
  // 2147483648.0 is the first that does not. NaN has no nearer limit and gives 0.
  const Case cases[] = {
      {0.0, true, 0},
      {-0.9, true, 0},
      {2.9, true, 2},
      {-2.9, true, -2},
      {2147483647.9, true, INT32_MAX},
      {-2147483648.9, true, INT32_MIN},
      {2147483648.0, false, INT32_MAX},
      {-2147483649.0, false, INT32_MIN},
      {1e300, false, INT32_MAX},
      {-inf, false, INT32_MIN},
      {std::numeric_limits<double>::quiet_NaN(), false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitsInt32(c.v), c.fits) << c.v;
    EXPECT_EQ(TruncateToInt32(c.v), c.truncated) << c.v;
  }
  EXPECT_EQ(ClampToInt32(int64_t{1} << 40), INT32_MAX);
  EXPECT_EQ(ClampToInt32(-(int64_t{1} << 40)), INT32_MIN);
  EXPECT_EQ(ClampToInt32(-5), -5);
}

}  // namespace termflag
