#include "math3d/wireframe.h"

Wireframe::Wireframe() {
  ResetTransform();
}

Wireframe::~Wireframe() {
  for (int32_t i = 0; i < pointCount; ++i) {
    delete points[i];
  }
  if (transformed != nullptr) {
    for (int32_t i = 0; i < pointCount; ++i) {
      delete transformed[i];
    }
    delete[] transformed;
  }
}

Vector4* Wireframe::NewPoint() {
  // A point added after the cache was sized would have no cached vector to be transformed into.
  if (pointCount == capacity || transformed != nullptr) {
    return nullptr;
  }
  Vector4* point = new Vector4();
  points[pointCount] = point;
  ++pointCount;
  return point;
}

void Wireframe::AddPoint(double x, double y, double z) {
  Vector4* point = NewPoint();
  if (point != nullptr) {
    *point = Vector4(x, y, z, 1.0);
  }
}

void Wireframe::AddPointCopy(const Vector4& point) {
  Vector4* copy = NewPoint();
  if (copy != nullptr) {
    *copy = point;
  }
}

void Wireframe::SetTransform(const Matrix4& matrix) {
  transform = matrix;
}

void Wireframe::ResetTransform() {
  transform = Identity();
}

void Wireframe::ApplyTransform(const Matrix4& matrix) {
  transform.MultiplyInPlace(matrix);
}

Vector4** Wireframe::TransformedPoints() {
  if (transformed == nullptr) {
    // Null slots until filled, so that the destructor stays safe if an allocation below fails.
    transformed = new Vector4*[pointCount + 1]();
    for (int32_t i = 0; i < pointCount; ++i) {
      transformed[i] = new Vector4();
    }
  }
  for (int32_t i = 0; i < pointCount; ++i) {
    *transformed[i] = transform.Transform(*points[i]);
  }
  transformed[pointCount] = nullptr;
  return transformed;
}
