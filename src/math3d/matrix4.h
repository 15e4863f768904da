#pragma once

#include "math3d/vector4.h"

namespace termflag {

// A 4 x 4 transform for column vectors: element (r, c) is m[4 * r + c], a point p becomes M * p,
// and in A * B the matrix B acts first. Default-constructed it is the zero matrix, not the
// identity.
class Matrix4 {
 public:
  double m[16] = {};

  Matrix4 Multiply(const Matrix4& b) const;
  Vector4 Transform(const Vector4& p) const;
  // Post-multiplies: this becomes this * b. b may be this matrix itself.
  void MultiplyInPlace(const Matrix4& b);
};

Matrix4 Identity();
// Right-handed rotations, angles in radians.
Matrix4 RotationX(double angle);
Matrix4 RotationY(double angle);
Matrix4 RotationZ(double angle);
// Uniform in x, y and z; w is left alone.
Matrix4 Scaling(double factor);
Matrix4 Translation(double dx, double dy, double dz);

}  // namespace termflag
