#include "physics/turbulence_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace termflag {

namespace {

constexpr int64_t k2To32 = int64_t{1} << 32;

// x modulo 2^32, in 0 .. 2^32 - 1, for any x.
int64_t Mod32(int64_t x) {
  const int64_t r = x % k2To32;
  return r < 0 ? r + k2To32 : r;
}

// The hash derived again in wider arithmetic: every intermediate value is an exact integer in 64
// bits, reduced modulo 2^32 where the 32-bit arithmetic wraps, and read as a signed 32-bit number
// (the residue less 2^32 when it is 2^31 or more) only where the sign test needs it.
double ModelLatticeHash(int32_t ix, int32_t iy, int32_t iz) {
  int64_t n = Mod32(int64_t{ix} + int64_t{iy} * 57 + int64_t{iz} * 3461);
  const int64_t signedN = n >= (int64_t{1} << 31) ? n - k2To32 : n;
  if (signedN <= 0) {
    n = Mod32(-signedN);
  }
  n = Mod32(n * 8192) ^ n;  // n << 13 on 32 bits
  const int64_t square = static_cast<int64_t>(
      (static_cast<uint64_t>(n) * static_cast<uint64_t>(n)) % static_cast<uint64_t>(k2To32));
  const int64_t inner = Mod32(square * 15731 + 789221);
  const int64_t v =
      static_cast<int64_t>((static_cast<uint64_t>(n) * static_cast<uint64_t>(inner) + 1376312589u) %
                           static_cast<uint64_t>(k2To32));
  return static_cast<double>(v) / 4294967295.0;
}

}  // namespace

TEST(LatticeHashTest, MatchesThe32BitPolynomialDerivedIn64Bits) {
  // Inputs whose sums and products overflow 32 bits on the way, the ends of the range, and the
  // sign test's edges: n = 0 (from the origin, and from 3461 * 57 - 57 * 3461 and -57 + 57) and
  // n = -2^31, whose negation wraps to itself.
  struct Case {
    int32_t ix, iy, iz;
  };
  const Case cases[] = {
      {0, 0, 0},
      {1, 0, 0},
      {-1, 0, 0},
      {0, -1, 0},
      {1999, 1999, 1999},
      {12345, -678, 91011},
      {-7, -3, -2},
      {INT32_MAX, 1, 0},
      {INT32_MAX, INT32_MAX, INT32_MAX},
      {INT32_MIN, 0, 0},
      {INT32_MIN, INT32_MIN, INT32_MIN},
      {0, 3461, -57},
      {-57, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LatticeHash(c.ix, c.iy, c.iz), ModelLatticeHash(c.ix, c.iy, c.iz))
        << c.ix << ", " << c.iy << ", " << c.iz;
  }
  // The whole lattice that the noise samples is 0 .. 1999 on each axis; a coarse grid over it and
  // beyond, negative corners included.
  for (int32_t ix = -2003; ix <= 2003; ix += 211) {
    for (int32_t iy = -2003; iy <= 2003; iy += 223) {
      for (int32_t iz = -2003; iz <= 2003; iz += 227) {
        ASSERT_EQ(LatticeHash(ix, iy, iz), ModelLatticeHash(ix, iy, iz))
            << ix << ", " << iy << ", " << iz;
      }
    }
  }
  // Two worked by hand: at the origin only the constant term is left; at (1, 0, 0) n becomes
  // (1 << 13) ^ 1 = 8193, and 8193 (8193^2 15731 + 789221) + 1376312589 is 1316808037 modulo 2^32.
  EXPECT_EQ(LatticeHash(0, 0, 0), 1376312589 / 4294967295.0);
  EXPECT_EQ(LatticeHash(1, 0, 0), 1316808037 / 4294967295.0);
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

}  // namespace termflag
