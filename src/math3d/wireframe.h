#pragma once

#include <cstdint>
#include <vector>

#include "math3d/matrix4.h"
#include "math3d/vector4.h"

namespace termflag {

// A shape drawn as line segments: consecutive points pair up as segment end points, (0, 1), (2, 3)
// and so on. It holds up to kCapacity points by value, and a transform that TransformedPoints
// applies to all of them.
class Wireframe {
 public:
  static constexpr int32_t kCapacity = 1000;

  // No points, and the identity as the transform.
  Wireframe();

  // A point that a translation moves (w = 1). Beyond kCapacity points nothing is added.
  void AddPoint(double x, double y, double z);
  // The point as it is, w included. Beyond kCapacity points nothing is added.
  void AddPointCopy(const Vector4& point);

  int32_t PointCount() const { return static_cast<int32_t>(points.size()); }
  // index lies in 0 .. PointCount() - 1.
  const Vector4& PointAt(int32_t index) const { return points[static_cast<size_t>(index)]; }

  void SetTransform(const Matrix4& matrix) { transform = matrix; }
  void ResetTransform() { transform = Identity(); }
  // Post-multiplies: the transform becomes transform * matrix, so matrix acts first.
  void ApplyTransform(const Matrix4& matrix) { transform.MultiplyInPlace(matrix); }
  const Matrix4& Transform() const { return transform; }

  // Every point through the transform as it is now, in order: the same storage on every call,
  // refreshed, and allocated only when points were added since the last call.
  const std::vector<Vector4>& TransformedPoints();
  // What the last TransformedPoints gave.
  const std::vector<Vector4>& LastTransformedPoints() const { return transformed; }

 private:
  std::vector<Vector4> points;
  std::vector<Vector4> transformed;
  Matrix4 transform;
};

}  // namespace termflag
