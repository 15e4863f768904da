/*
 * Checks Interpolate with exact comparisons, first over a table of t values inside and outside 0
 * to 1, then on one input whose last bit depends on the order of the arithmetic.
 */
#include "app/interpolate.h"

#include <gtest/gtest.h>

namespace termflag {

TEST(InterpolateTest, BlendsAllFourComponentsWithoutLimitingT) {
  const Vector4 a(1, 2, 3, 1);
  const Vector4 b(3, 6, -5, 0);
  struct Case {
    double t;
    Vector4 expected;
  };
  // At t = 2 the expected z is 3 + (-5 - 3) * 2 = -13, past b's -5, so clamping t to 1 would fail
  // this row.
  const Case cases[] = {
      {0.0, Vector4(1, 2, 3, 1)},     {1.0, Vector4(3, 6, -5, 0)},    {0.5, Vector4(2, 4, -1, 0.5)},
      {2.0, Vector4(5, 10, -13, -1)}, {-1.0, Vector4(-1, -2, 11, 2)},
  };
  for (const Case& c : cases) {
    const Vector4 v = Interpolate(a, b, c.t);
    EXPECT_EQ(v.x, c.expected.x) << "t = " << c.t;
    EXPECT_EQ(v.y, c.expected.y) << "t = " << c.t;
    EXPECT_EQ(v.z, c.expected.z) << "t = " << c.t;
    EXPECT_EQ(v.w, c.expected.w) << "t = " << c.t;
  }
}

TEST(InterpolateTest, ComputesSubtractThenScaleThenAdd) {
  // a + (b - a) * t gives 0.28 here, where a * (1 - t) + b * t would give 0.27999999999999997.
  const Vector4 a(0.1, 0, 0, 0);
  const Vector4 b(0.7, 0, 0, 0);
  EXPECT_EQ(Interpolate(a, b, 0.3).x, 0.1 + (0.7 - 0.1) * 0.3);
}

}  // namespace termflag
