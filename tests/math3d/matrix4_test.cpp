/*
 * Pins the conventions of the 4 x 4 matrices: elements stored row by row, vectors transformed as
 * columns, and products that apply their right factor first. Most inputs are small whole numbers
 * whose results can be worked out by hand, and they are chosen so that swapped rows and columns or
 * swapped factors give other numbers. The rotations are checked twice, by where they send the axes
 * and by their single entries.
 */
#include "math3d/matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include "tests/support/expect_vector.h"

namespace termflag {

static void ExpectNearVector(const Vector4& v, double x, double y, double z, double w) {
  // The cosine of a quarter turn comes out near 6e-17 instead of 0, so the rotated axes need a
  // little room; 1e-15 covers that and still catches a wrong entry.
  constexpr double kTolerance = 1e-15;
  EXPECT_NEAR(v.x, x, kTolerance);
  EXPECT_NEAR(v.y, y, kTolerance);
  EXPECT_NEAR(v.z, z, kTolerance);
  EXPECT_NEAR(v.w, w, kTolerance);
}

static void ExpectMatrix(const Matrix4& actual, const Matrix4& expected) {
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(actual.m[i], expected.m[i]) << "element " << i;
  }
}

// Rows 1 2 3 4 / 5 6 7 8 / ... and 17 18 19 20 / ...: products of these tell rows from columns.
static Matrix4 Counting(double first) {
  Matrix4 matrix;
  for (int i = 0; i < 16; ++i) {
    matrix.m[i] = first + i;
  }
  return matrix;
}

TEST(Matrix4Test, DefaultIsTheZeroMatrix) {
  const Matrix4 zero;
  for (double element : zero.m) {
    EXPECT_EQ(element, 0);
  }
  ExpectVector(zero.Transform(Vector4(1, 2, 3, 1)), 0, 0, 0, 0);
}

TEST(Matrix4Test, MultiplySumsRowTimesColumn) {
  const Matrix4 product = Counting(1).Multiply(Counting(17));
  // The first element is row 1 2 3 4 times column 17 21 25 29: 17 + 42 + 75 + 116 = 250. With the
  // factors swapped it would be 538.
  const double expected[16] = {250, 260,  270,  280,  618,  644,  670,  696,
                               986, 1028, 1070, 1112, 1354, 1412, 1470, 1528};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(product.m[i], expected[i]) << "element " << i;
  }
}

TEST(Matrix4Test, TransformTakesRowsAsComponents) {
  // The first component is 1*1 + 2*2 + 3*3 + 4*4 = 30; taking columns instead of rows would give
  // 90.
  ExpectVector(Counting(1).Transform(Vector4(1, 2, 3, 4)), 30, 70, 110, 150);
}

TEST(Matrix4Test, IdentityChangesNothing) {
  const Matrix4 a = Counting(1);
  ExpectMatrix(Identity().Multiply(a), a);
  ExpectMatrix(a.Multiply(Identity()), a);
  ExpectVector(Identity().Transform(Vector4(1, 2, 3, 0.5)), 1, 2, 3, 0.5);
}

TEST(Matrix4Test, MultiplyInPlacePostMultipliesEvenByItself) {
  Matrix4 a = Counting(1);
  a.MultiplyInPlace(Counting(17));
  ExpectMatrix(a, Counting(1).Multiply(Counting(17)));

  Matrix4 b = Counting(1);
  // Here the operand is also the target, so no element may be overwritten while it is still
  // needed. Element 1 is 1*2 + 2*6 + 3*10 + 4*14 = 100, but would be 278 if element 0 had already
  // become 90.
  b.MultiplyInPlace(b);
  ExpectMatrix(b, Counting(1).Multiply(Counting(1)));
}

TEST(Matrix4Test, TranslationMovesOnlyPointsWithWOne) {
  // The offset is multiplied by w: x becomes 5 + 1*1 = 6 for a point, and stays 5 + 1*0 = 5 for a
  // direction.
  ExpectVector(Translation(1, 2, 3).Transform(Vector4(5, 5, 5, 1)), 6, 7, 8, 1);
  ExpectVector(Translation(1, 2, 3).Transform(Vector4(5, 5, 5, 0)), 5, 5, 5, 0);
}

TEST(Matrix4Test, ScalingLeavesWAlone) {
  // A w of 10 here would cancel the scaling for anyone who divides by w.
  ExpectVector(Scaling(10).Transform(Vector4(1, 2, 3, 1)), 10, 20, 30, 1);
}

TEST(Matrix4Test, ProductAppliesTheRightFactorFirst) {
  const Vector4 p(1, 0, 0, 1);
  // Scaling first gives 1*10 + 1 = 11; in the next line the translation comes first, giving (1 +
  // 1)*10 = 20.
  ExpectVector(Translation(1, 0, 0).Multiply(Scaling(10)).Transform(p), 11, 0, 0, 1);
  ExpectVector(Scaling(10).Multiply(Translation(1, 0, 0)).Transform(p), 20, 0, 0, 1);
}

TEST(Matrix4Test, RotationsAreRightHanded) {
  struct Case {
    const char* name;
    std::function<Matrix4(double)> builder;
    double angle;
    Vector4 from;
    Vector4 to;
  };
  // The arc cosine of 0 is half of pi, a quarter turn in radians.
  const double quarter = std::acos(0.0);
  // A positive quarter turn takes x to y about z, y to z about x, and z to x about y; a negative
  // one takes the same start to the opposite side.
  const Case cases[] = {
      {"z", RotationZ, quarter, Vector4(1, 0, 0, 1), Vector4(0, 1, 0, 1)},
      {"z back", RotationZ, -quarter, Vector4(1, 0, 0, 1), Vector4(0, -1, 0, 1)},
      {"x", RotationX, quarter, Vector4(0, 1, 0, 1), Vector4(0, 0, 1, 1)},
      {"x back", RotationX, -quarter, Vector4(0, 1, 0, 1), Vector4(0, 0, -1, 1)},
      {"y", RotationY, quarter, Vector4(0, 0, 1, 1), Vector4(1, 0, 0, 1)},
      {"y back", RotationY, -quarter, Vector4(0, 0, 1, 1), Vector4(-1, 0, 0, 1)},
      {"y keeps w", RotationY, quarter, Vector4(0, 0, 1, 0), Vector4(1, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNearVector(c.builder(c.angle).Transform(c.from), c.to.x, c.to.y, c.to.z, c.to.w);
  }
}

TEST(Matrix4Test, RotationEntriesAreOneCosineAndOneSine) {
  const double a = 0.7;
  const double c = std::cos(a);
  const double s = std::sin(a);
  const Matrix4 x = RotationX(a);
  const Matrix4 y = RotationY(a);
  const Matrix4 z = RotationZ(a);
  // Compared exactly, since the entries must be the very values of cos and sin, not results of
  // further arithmetic. The negated sine is at element 6 for X, 8 for Y and 1 for Z; moving it to
  // its mirror place would turn the rotation the other way.
  const double expectedX[16] = {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
  const double expectedY[16] = {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
  const double expectedZ[16] = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(x.m[i], expectedX[i]) << "RotationX element " << i;
    EXPECT_EQ(y.m[i], expectedY[i]) << "RotationY element " << i;
    EXPECT_EQ(z.m[i], expectedZ[i]) << "RotationZ element " << i;
  }
}

}  // namespace termflag
