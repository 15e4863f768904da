#include "physics/turbulence_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

TEST(LatticeHashTest, MatchesThe32BitPolynomial) {
  // Expected values from an independent model of the 32-bit arithmetic; several of the inputs
  // overflow 32 bits on the way and must wrap.
  struct Case {
    int32_t ix, iy, iz;
    uint32_t numerator;
  };
  const Case cases[] = {
      {0, 0, 0, 1376312589u},
      {1, 0, 0, 1316808037u},
      {-1, 0, 0, 1316808037u},
      {0, -1, 0, 3001812789u},
      {1999, 1999, 1999, 707313029u},
      {12345, -678, 91011, 3273478719u},
      {-7, -3, -2, 2439332729u},
      {2147483647, 1, 0, 1186943221u},
      {2147483647, 2147483647, 2147483647, 1792499941u},
      {-2147483647 - 1, 0, 0, 3523796237u},
      {0, 3461, -57, 1376312589u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LatticeHash(c.ix, c.iy, c.iz), c.numerator / 4294967295.0)
        << c.ix << ", " << c.iy << ", " << c.iz;
  }
  EXPECT_NEAR(LatticeHash(1, 0, 0), 0.306593, 1e-6);
}

TEST(ValueNoiseTest, WholeCoordinatesGiveTheCornerOneBelow) {
  EXPECT_EQ(ValueNoise(1, 1, 1), LatticeHash(0, 0, 0));
  EXPECT_EQ(ValueNoise(0, 0, 0), LatticeHash(1999, 1999, 1999));
  EXPECT_NEAR(ValueNoise(0, 0, 0), 0.164684, 1e-6);
  EXPECT_EQ(ValueNoise(5, 2000, 1), LatticeHash(4, 1999, 0));
  EXPECT_EQ(ValueNoise(2001, 1, 1), ValueNoise(1, 1, 1));
}

TEST(ValueNoiseTest, BlendsLinearlyAlongEachAxis) {
  EXPECT_EQ(ValueNoise(0.5, 1, 1), (LatticeHash(0, 0, 0) + LatticeHash(1999, 0, 0)) / 2);
  EXPECT_EQ(ValueNoise(1, 1.25, 1), 0.75 * LatticeHash(0, 0, 0) + 0.25 * LatticeHash(0, 1, 0));
  EXPECT_EQ(ValueNoise(1, 1, 3.5), 0.5 * LatticeHash(0, 0, 3) + 0.5 * LatticeHash(0, 0, 2));
}

TEST(ValueNoiseTest, NegativeCoordinatesRepeatWithThePeriod) {
  struct Case {
    double negative;
    double positive;
  };
  const Case cases[] = {
      {-0.5, 1999.5}, {-1, 1999}, {-2000, 0}, {-4000.25, 1999.75}, {-1e-9, 2000 - 1e-9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.negative);
    EXPECT_EQ(ValueNoise(c.negative, 3.5, 7.25), ValueNoise(c.positive, 3.5, 7.25));
    EXPECT_EQ(ValueNoise(3.5, c.negative, 7.25), ValueNoise(3.5, c.positive, 7.25));
    EXPECT_EQ(ValueNoise(3.5, 7.25, c.negative), ValueNoise(3.5, 7.25, c.positive));
  }
}

TEST(ValueNoiseTest, CoordinatesBeyond32BitsStillRepeatWithThePeriod) {
  EXPECT_EQ(ValueNoise(1e10 + 0.5, 1, 1), ValueNoise(0.5, 1, 1));
  EXPECT_EQ(ValueNoise(1, -1e10 - 0.5, 1), ValueNoise(1, 1999.5, 1));
  EXPECT_EQ(ValueNoise(1, 1, 4294967296.0 + 3), ValueNoise(1, 1, 1296.0 + 3));
}

TEST(ValueNoiseTest, NonFiniteCoordinatesSampleTheOrigin) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ValueNoise(nan, 1, 1), ValueNoise(0, 1, 1));
  EXPECT_EQ(ValueNoise(1, inf, 1), ValueNoise(1, 0, 1));
  EXPECT_EQ(ValueNoise(1, 1, -inf), ValueNoise(1, 1, 0));
  EXPECT_EQ(TurbulenceNoise(nan, nan, nan), TurbulenceNoise(0, 0, 0));
}

TEST(TurbulenceNoiseTest, OriginIsClampedToZero) {
  EXPECT_EQ(TurbulenceNoise(0, 0, 0), 0.0);
}

TEST(TurbulenceNoiseTest, SumsSixOctavesLessTheOffset) {
  const double x = 3.3, y = 1.7, z = 0.6;
  double sum = 0.0;
  const double amplitudes[] = {1, 0.5, 0.25, 0.125, 0.0625, 0.03125};
  for (int octave = 0; octave < 6; ++octave) {
    const double frequency = 1 << octave;
    sum += ValueNoise(x * frequency, y * frequency, z * frequency) * amplitudes[octave];
  }
  const double expected = sum - 0.45;
  ASSERT_GT(expected, 0.0);
  ASSERT_LT(expected, 1.0);
  EXPECT_EQ(TurbulenceNoise(x, y, z), expected);
}

TEST(TurbulenceNoiseTest, StaysWithinZeroAndOne) {
  int zeros = 0;
  int inside = 0;
  for (int i = 0; i < 4000; ++i) {
    const double t = i * 0.173;
    const double value = TurbulenceNoise(t, -0.61 * t, 0.37 * t - 50);
    ASSERT_GE(value, 0.0) << t;
    ASSERT_LE(value, 1.0) << t;
    zeros += value == 0.0;
    inside += value > 0.0 && value < 1.0;
  }
  EXPECT_GT(zeros, 0);
  EXPECT_GT(inside, 0);
}
