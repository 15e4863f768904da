/*
 * Pins how the four-component vector treats w: plain arithmetic and copying include it, while
 * length, distance and normalizing leave it out, and the cross product sets it to 0. Division by
 * zero is left to IEEE arithmetic, so callers get infinities or NaNs.
 */
#include "math3d/vector4.h"

#include <gtest/gtest.h>

#include <cmath>
#include "tests/support/expect_vector.h"

namespace termflag {

TEST(Vector4Test, ConstructionLeavesWZeroUnlessGiven) {
  ExpectVector(Vector4(), 0, 0, 0, 0);
  ExpectVector(zeroVector, 0, 0, 0, 0);
  ExpectVector(Vector4(1, 2, 3), 1, 2, 3, 0);
  ExpectVector(Vector4(1, 2, 3, 4), 1, 2, 3, 4);
}

TEST(Vector4Test, ArithmeticActsOnAllFourComponents) {
  const Vector4 p(1, 2, 3, 1);
  const Vector4 q(5, 7, 11, 1);
  ExpectVector(p.Add(q), 6, 9, 14, 2);
  // Subtracting two points, both with w 1, yields a direction with w 0.
  ExpectVector(q.Subtract(p), 4, 5, 8, 0);
  ExpectVector(p.Scale(2), 2, 4, 6, 2);
  ExpectVector(p.Scale(2).Divide(2), 1, 2, 3, 1);
}

TEST(Vector4Test, DivideByZeroFollowsIeee) {
  // The quotients are 1/0, -1/0 and 0/0: infinity, minus infinity and NaN.
  const Vector4 v = Vector4(1, -1, 0, 0).Divide(0);
  EXPECT_EQ(v.x, INFINITY);
  EXPECT_EQ(v.y, -INFINITY);
  EXPECT_TRUE(std::isnan(v.z));
}

TEST(Vector4Test, InPlaceFormsChangeAndReturnTheLeftOperand) {
  Vector4 a(1, 2, 3, 4);
  const Vector4 b(1, 1, 1, 1);
  Vector4& added = a.AddInPlace(b);
  EXPECT_EQ(&added, &a);
  added.AddInPlace(b);
  ExpectVector(a, 3, 4, 5, 6);
  // The chain works only because each call returns the vector itself: 3 - 1 - 1 - 1 = 0. With
  // copies returned, just the first subtraction would reach a.
  a.SubtractInPlace(b).SubtractInPlace(b).SubtractInPlace(b);
  ExpectVector(a, 0, 1, 2, 3);
}

TEST(Vector4Test, LengthAndNormalizeIgnoreW) {
  // Counting w would make the length the square root of 74 instead of 5.
  const Vector4 v(3, 4, 0, 7);
  EXPECT_EQ(v.Length(), 5);
  Vector4 u = v;
  u.Normalize();
  ExpectVector(u, 0.6, 0.8, 0, 7);
}

TEST(Vector4Test, NormalizeDividesEveryComponentByTheOriginalLength) {
  // A length taken anew after x changed would leave y and z too large.
  Vector4 v(2, 3, 6, 1);
  v.Normalize();
  ExpectVector(v, 2.0 / 7, 3.0 / 7, 6.0 / 7, 1);
}

TEST(Vector4Test, NormalizeOfZeroGivesNotANumber) {
  Vector4 v(0, 0, 0, 1);
  // The length is 0, so x, y and z become 0/0, while w is not divided.
  v.Normalize();
  EXPECT_TRUE(std::isnan(v.x));
  EXPECT_TRUE(std::isnan(v.y));
  EXPECT_TRUE(std::isnan(v.z));
  EXPECT_EQ(v.w, 1);
}

TEST(Vector4Test, CrossIsRightHandedWithWZero) {
  ExpectVector(Vector4(1, 0, 0, 1).Cross(Vector4(0, 1, 0, 1)), 0, 0, 1, 0);
  ExpectVector(Vector4(0, 1, 0, 1).Cross(Vector4(1, 0, 0, 1)), 0, 0, -1, 0);
  // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3.
  ExpectVector(Vector4(1, 2, 3).Cross(Vector4(4, 5, 6)), -3, 6, -3, 0);
}

TEST(Vector4Test, DistanceIgnoresW) {
  // The differences are 3, 4 and 0, hence 5; the w values 9 and 0 play no part.
  EXPECT_EQ(Vector4(1, 2, 3, 9).Distance(Vector4(4, 6, 3, 0)), 5);
  EXPECT_EQ(Vector4(4, 6, 3, 0).Distance(Vector4(1, 2, 3, 9)), 5);
}

TEST(Vector4Test, CopyKeepsW) {
  const Vector4 v(1, 2, 3, -0.5);
  Vector4 assigned;
  assigned = v;
  ExpectVector(Vector4(v), 1, 2, 3, -0.5);
  ExpectVector(assigned, 1, 2, 3, -0.5);
}

}  // namespace termflag
