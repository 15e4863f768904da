#include "app/build_sphere.h"

#include <cmath>

#include <gtest/gtest.h>

#include "math3d/vector4.h"
#include "math3d/wireframe.h"
#include "support/expect_vector.h"

namespace {

// The point of meridian j on ring i, as the ball is defined.
Vector4 SpherePoint(int j, int i) {
  const double phi = i * ((3.141592653589793 - 2 * 0.4) / 4) + 0.4;
  const double theta = j * (3.141592653589793 / 3);
  return Vector4(std::cos(theta) * std::sin(phi), std::cos(phi), std::sin(theta) * std::sin(phi),
                 1.0);
}

}  // namespace

TEST(BuildSphereTest, AddsRingThenMeridianSegmentsInOrder) {
  Wireframe ball;
  BuildSphere(ball);
  ASSERT_EQ(ball.pointCount, 108);
  ExpectVector(*ball.points[0], SpherePoint(0, 0));
  ExpectVector(*ball.points[1], SpherePoint(1, 0));
  ExpectVector(*ball.points[2], SpherePoint(0, 0));
  ExpectVector(*ball.points[3], SpherePoint(0, 1));
  ExpectVector(*ball.points[4], SpherePoint(1, 0));
  ExpectVector(*ball.points[5], SpherePoint(2, 0));
  // Ring 4 adds ring segments only; the last one closes it.
  ExpectVector(*ball.points[104], SpherePoint(4, 4));
  ExpectVector(*ball.points[105], SpherePoint(5, 4));
  ExpectVector(*ball.points[106], SpherePoint(5, 4));
  ExpectVector(*ball.points[107], SpherePoint(0, 4));
}

TEST(BuildSphereTest, PointsLieOnTheUnitSphereWithOpenCaps) {
  Wireframe ball;
  BuildSphere(ball);
  for (int i = 0; i < ball.pointCount; ++i) {
    const Vector4& p = *ball.points[i];
    EXPECT_NEAR(p.Length(), 1.0, 1e-15) << "point " << i;
    EXPECT_EQ(p.w, 1.0) << "point " << i;
    EXPECT_LE(std::fabs(p.y), std::cos(0.4) + 1e-15) << "point " << i;
  }
  // Rings 0 and 4 mirror each other in y.
  const Vector4 top = SpherePoint(2, 0);
  const Vector4 bottom = SpherePoint(2, 4);
  EXPECT_NEAR(top.x, bottom.x, 1e-15);
  EXPECT_NEAR(top.z, bottom.z, 1e-15);
  EXPECT_NEAR(top.y, -bottom.y, 1e-15);
}
