/*
 * Samples the unit sphere into a grid of points by meridian and ring, then appends them to the
 * wireframe in pairs, each pair one segment.
 */
#include "app/build_sphere.h"

#include <cmath>

#include "math3d/vector4.h"
#include "math3d/wireframe.h"

namespace termflag {

namespace {

constexpr int kRings = 5;
constexpr int kMeridians = 6;
constexpr double kPi = 3.141592653589793;
// The caps within 0.4 radian of either pole are left open, so the pole's foot at (0, 1, 0) stands
// inside the upper cap.
constexpr double kCapAngle = 0.4;

}  // namespace

void BuildSphere(Wireframe& wireframe) {
  // Four gaps lie between 5 rings, so the first ring falls at 0.4 and the last at pi - 0.4.
  const double ringStep = (kPi - 2 * kCapAngle) / (kRings - 1);
  // A full turn shared by 6 meridians; it has to change along with kMeridians.
  const double meridianStep = kPi / 3;

  Vector4 spherePoints[kMeridians][kRings];
  for (int i = 0; i < kRings; ++i) {
    const double phi = i * ringStep + kCapAngle;
    const double y = std::cos(phi);
    const double r = std::sin(phi);
    for (int j = 0; j < kMeridians; ++j) {
      const double theta = j * meridianStep;
      spherePoints[j][i] = Vector4(std::cos(theta) * r, y, std::sin(theta) * r, 1.0);
    }
  }

  for (int i = 0; i < kRings; ++i) {
    for (int j = 0; j < kMeridians; ++j) {
      wireframe.AddPointCopy(spherePoints[j][i]);
      // The remainder joins the last meridian to the first, 5 to 0, and so closes the ring.
      wireframe.AddPointCopy(spherePoints[(j + 1) % kMeridians][i]);
      if (i < kRings - 1) {
        wireframe.AddPointCopy(spherePoints[j][i]);
        wireframe.AddPointCopy(spherePoints[j][i + 1]);
      }
    }
  }
}

}  // namespace termflag
