#pragma once

#include <cstdint>

#include "math3d/matrix4.h"
#include "math3d/vector4.h"

// A shape drawn as line segments: consecutive points pair up as segment end points. The transformed
// points live in a cache that the first TransformedPoints call sizes to the points added so far;
// from then on the point list is closed, so that the cache always holds exactly one vector per
// point.
class Wireframe {
 public:
  static constexpr int32_t kCapacity = 1000;

  Vector4* points[kCapacity] = {};
  int32_t capacity = kCapacity;
  int32_t pointCount = 0;
  Matrix4 transform;
  // pointCount vectors and a terminating null, or null before the first TransformedPoints.
  Vector4** transformed = nullptr;

  Wireframe();
  ~Wireframe();
  Wireframe(const Wireframe&) = delete;
  Wireframe& operator=(const Wireframe&) = delete;

  // Both add nothing once the table is full or the cache exists.
  void AddPoint(double x, double y, double z);
  void AddPointCopy(const Vector4& point);

  void SetTransform(const Matrix4& matrix);
  void ResetTransform();
  void ApplyTransform(const Matrix4& matrix);

  // The same table and vectors on every call, refreshed from the current transform.
  Vector4** TransformedPoints();

 private:
  Vector4* NewPoint();
};
