#pragma once

#include <cmath>

namespace termflag {

// A homogeneous 3-D vector. Points that a translation is to move carry w = 1; directions, forces
// and velocities carry whatever their arithmetic gives, and only Matrix4::Transform reads w.
// Every operation evaluates its formula left to right in double precision, so that results are
// the same bit for bit on every build. The operations are defined here, in the header, so that the
// physics' inner loops, which make tens of thousands of these calls a pass, can inline them; with
// -ffp-contract=off inlining changes no result.
class Vector4 {
 public:
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double w = 0.0;

  constexpr Vector4() = default;
  // w is 0: the vectors built this way are forces and velocities, which no translation may move.
  constexpr Vector4(double x, double y, double z) : x(x), y(y), z(z) {}
  constexpr Vector4(double x, double y, double z, double w) : x(x), y(y), z(z), w(w) {}

  Vector4 Add(const Vector4& b) const { return Vector4(x + b.x, y + b.y, z + b.z, w + b.w); }
  Vector4 Subtract(const Vector4& b) const { return Vector4(x - b.x, y - b.y, z - b.z, w - b.w); }
  Vector4 Scale(double s) const { return Vector4(x * s, y * s, z * s, w * s); }
  Vector4 Divide(double s) const { return Vector4(x / s, y / s, z / s, w / s); }
  Vector4& AddInPlace(const Vector4& b) {
    x += b.x;
    y += b.y;
    z += b.z;
    w += b.w;
    return *this;
  }
  Vector4& SubtractInPlace(const Vector4& b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    w -= b.w;
    return *this;
  }
  // Length, Normalize and Distance are 3-D: w is left out and Normalize keeps it.
  double Length() const { return std::sqrt(x * x + y * y + z * z); }
  void Normalize() {
    // One length for all three components, taken before any of them changes.
    const double length = Length();
    x /= length;
    y /= length;
    z /= length;
  }
  Vector4 Cross(const Vector4& b) const {
    return Vector4(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x, 0.0);
  }
  double Distance(const Vector4& b) const {
    const double dx = b.x - x;
    const double dy = b.y - y;
    const double dz = b.z - z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
};

extern const Vector4 zeroVector;

}  // namespace termflag
