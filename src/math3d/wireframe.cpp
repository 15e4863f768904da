/*
 * Stores segment end points and maps them into a second buffer, so the originals never accumulate
 * rounding from repeated transforms.
 */
#include "math3d/wireframe.h"

namespace termflag {

Wireframe::Wireframe() : transform(Identity()) {}

void Wireframe::AddPoint(double x, double y, double z) {
  AddPointCopy(Vector4(x, y, z, 1.0));
}

void Wireframe::AddPointCopy(const Vector4& point) {
  if (PointCount() < kCapacity) {
    points.push_back(point);
  }
}

const std::vector<Vector4>& Wireframe::TransformedPoints() {
  // Equal sizes keep index i the same point in both vectors.
  transformed.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    transformed[i] = transform.Transform(points[i]);
  }
  return transformed;
}

}  // namespace termflag
