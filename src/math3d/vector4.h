#pragma once

// A homogeneous 3-D vector. Points that a translation is to move carry w = 1; directions, forces
// and velocities carry whatever their arithmetic gives, and only Matrix4::Transform reads w.
// Every operation evaluates its formula left to right in double precision, so that results are
// the same bit for bit on every build.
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

  Vector4 Add(const Vector4& b) const;
  Vector4 Subtract(const Vector4& b) const;
  Vector4 Scale(double s) const;
  Vector4 Divide(double s) const;
  Vector4& AddInPlace(const Vector4& b);
  Vector4& SubtractInPlace(const Vector4& b);
  // Length, Normalize and Distance are 3-D: w plays no part and Normalize keeps it.
  double Length() const;
  void Normalize();
  Vector4 Cross(const Vector4& b) const;
  double Distance(const Vector4& b) const;
};

extern const Vector4 zeroVector;
