/*
 * Builds 4 x 4 transforms, chains them and applies them to vectors. Apart from Translation, which
 * edits an identity, the builders start from a zero matrix and set each non-zero element
 * themselves. The 1 they put in m[15] carries w through Transform unchanged.
 */
#include "math3d/matrix4.h"

#include <cmath>
#include <cstdint>

namespace termflag {

Matrix4 Matrix4::Multiply(const Matrix4& b) const {
  Matrix4 product;
  for (int32_t r = 0; r < 4; ++r) {
    for (int32_t c = 0; c < 4; ++c) {
      // Row r of this matrix times column c of b: for r = 1, c = 2, m[4] to m[7] meet b.m[2],
      // b.m[6], b.m[10] and b.m[14].
      product.m[4 * r + c] = m[4 * r + 0] * b.m[0 + c] + m[4 * r + 1] * b.m[4 + c] +
                             m[4 * r + 2] * b.m[8 + c] + m[4 * r + 3] * b.m[12 + c];
    }
  }
  return product;
}

Vector4 Matrix4::Transform(const Vector4& p) const {
  return Vector4(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3] * p.w,
                 m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7] * p.w,
                 m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11] * p.w,
                 m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15] * p.w);
}

// Multiply fills a separate product before the assignment, so no element of b changes mid-sum when
// b is this matrix.
void Matrix4::MultiplyInPlace(const Matrix4& b) {
  *this = Multiply(b);
}

Matrix4 Identity() {
  Matrix4 identity;
  identity.m[0] = identity.m[5] = identity.m[10] = identity.m[15] = 1.0;
  return identity;
}

Matrix4 RotationX(double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  Matrix4 rotation;
  rotation.m[0] = 1.0;
  rotation.m[5] = c;
  rotation.m[6] = -s;
  rotation.m[9] = s;
  rotation.m[10] = c;
  rotation.m[15] = 1.0;
  return rotation;
}

Matrix4 RotationY(double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  Matrix4 rotation;
  rotation.m[0] = c;
  rotation.m[2] = s;
  rotation.m[5] = 1.0;
  // The minus sits below the diagonal, unlike in RotationX and RotationZ: a quarter turn takes +z
  // to +x and +x to -z.
  rotation.m[8] = -s;
  rotation.m[10] = c;
  rotation.m[15] = 1.0;
  return rotation;
}

Matrix4 RotationZ(double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  Matrix4 rotation;
  rotation.m[0] = c;
  rotation.m[1] = -s;
  rotation.m[4] = s;
  rotation.m[5] = c;
  rotation.m[10] = 1.0;
  rotation.m[15] = 1.0;
  return rotation;
}

Matrix4 Scaling(double factor) {
  Matrix4 scaling;
  scaling.m[0] = scaling.m[5] = scaling.m[10] = factor;
  scaling.m[15] = 1.0;
  return scaling;
}

Matrix4 Translation(double dx, double dy, double dz) {
  Matrix4 translation = Identity();
  // Transform multiplies these offsets by w, so a vector with w = 0 stays put.
  translation.m[3] = dx;
  translation.m[7] = dy;
  translation.m[11] = dz;
  return translation;
}

}  // namespace termflag
