#include "math3d/vector4.h"

#include <cmath>

const Vector4 zeroVector;

Vector4 Vector4::Add(const Vector4& b) const {
  return Vector4(x + b.x, y + b.y, z + b.z, w + b.w);
}

Vector4 Vector4::Subtract(const Vector4& b) const {
  return Vector4(x - b.x, y - b.y, z - b.z, w - b.w);
}

Vector4 Vector4::Scale(double s) const {
  return Vector4(x * s, y * s, z * s, w * s);
}

Vector4 Vector4::Divide(double s) const {
  return Vector4(x / s, y / s, z / s, w / s);
}

Vector4& Vector4::AddInPlace(const Vector4& b) {
  x += b.x;
  y += b.y;
  z += b.z;
  w += b.w;
  return *this;
}

Vector4& Vector4::SubtractInPlace(const Vector4& b) {
  x -= b.x;
  y -= b.y;
  z -= b.z;
  w -= b.w;
  return *this;
}

double Vector4::Length() const {
  return std::sqrt(x * x + y * y + z * z);
}

void Vector4::Normalize() {
  // One length for all three components, taken before any of them changes.
  const double length = Length();
  x /= length;
  y /= length;
  z /= length;
}

Vector4 Vector4::Cross(const Vector4& b) const {
  return Vector4(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x, 0.0);
}

double Vector4::Distance(const Vector4& b) const {
  const double dx = b.x - x;
  const double dy = b.y - y;
  const double dz = b.z - z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}
