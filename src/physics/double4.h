#pragma once

// Four doubles, lanes 0 to 3: the four components of one Vector4, or one component of four. The
// sub-step's algorithm (sub_step_algorithm.h) is written once over this type, and the type comes
// at two widths from this one file: four plain doubles, and one AVX2 register where the including
// file defines TERMFLAG_DOUBLE4_AVX2 (and is compiled with -mavx2). Each operation does, lane by
// lane, the one IEEE operation the portable width does, and IEEE arithmetic rounds every lane as
// it rounds that operation alone, so both widths give the same bits. There is no fused
// multiply-add: it rounds a product and a sum once where the portable arithmetic rounds twice.
//
// Everything here has internal linkage. The two files that include this one compile it at
// different widths, and the linker must never take one file's copy of a function for the other's;
// for the same reason the AVX2 width calls nothing of the standard library, whose inline functions
// a file built with -mavx2 would emit as AVX2 code for any caller.

#include <cstdint>

#include "math3d/vector4.h"

#if TERMFLAG_DOUBLE4_AVX2
#include <immintrin.h>
#else
#include <cmath>
#endif

namespace termflag {

static_assert(sizeof(Vector4) == 4 * sizeof(double), "a Vector4 is its four doubles, x to w");

namespace {

#if TERMFLAG_DOUBLE4_AVX2

class Double4 {
 public:
  static Double4 Load(const Vector4& v) { return Double4(_mm256_loadu_pd(&v.x)); }
  static Double4 Broadcast(double value) { return Double4(_mm256_set1_pd(value)); }
  static Double4 Lanes(double lane0, double lane1, double lane2, double lane3) {
    return Double4(_mm256_set_pd(lane3, lane2, lane1, lane0));
  }
  void Store(Vector4& v) const { _mm256_storeu_pd(&v.x, value); }

  friend Double4 operator+(Double4 a, Double4 b) {
    return Double4(_mm256_add_pd(a.value, b.value));
  }
  friend Double4 operator-(Double4 a, Double4 b) {
    return Double4(_mm256_sub_pd(a.value, b.value));
  }
  friend Double4 operator*(Double4 a, Double4 b) {
    return Double4(_mm256_mul_pd(a.value, b.value));
  }
  friend Double4 operator/(Double4 a, Double4 b) {
    return Double4(_mm256_div_pd(a.value, b.value));
  }
  friend Double4 Sqrt(Double4 a) { return Double4(_mm256_sqrt_pd(a.value)); }
  // Bit k set where lane k equals 0 (either zero; a NaN equals nothing).
  int32_t ZeroLanes() const {
    return _mm256_movemask_pd(_mm256_cmp_pd(value, _mm256_setzero_pd(), _CMP_EQ_OQ));
  }
  // Lane j of row i goes to lane i of row j: four vectors in, their x, y, z and w components out,
  // and back again.
  friend void Transpose(Double4& row0, Double4& row1, Double4& row2, Double4& row3) {
    const __m256d lanes0and2of01 = _mm256_unpacklo_pd(row0.value, row1.value);
    const __m256d lanes1and3of01 = _mm256_unpackhi_pd(row0.value, row1.value);
    const __m256d lanes0and2of23 = _mm256_unpacklo_pd(row2.value, row3.value);
    const __m256d lanes1and3of23 = _mm256_unpackhi_pd(row2.value, row3.value);
    row0.value = _mm256_permute2f128_pd(lanes0and2of01, lanes0and2of23, 0x20);
    row1.value = _mm256_permute2f128_pd(lanes1and3of01, lanes1and3of23, 0x20);
    row2.value = _mm256_permute2f128_pd(lanes0and2of01, lanes0and2of23, 0x31);
    row3.value = _mm256_permute2f128_pd(lanes1and3of01, lanes1and3of23, 0x31);
  }

 private:
  explicit Double4(__m256d value) : value(value) {}

  __m256d value;
};

#else

class Double4 {
 public:
  static Double4 Load(const Vector4& v) { return Double4(v.x, v.y, v.z, v.w); }
  static Double4 Broadcast(double value) { return Double4(value, value, value, value); }
  static Double4 Lanes(double lane0, double lane1, double lane2, double lane3) {
    return Double4(lane0, lane1, lane2, lane3);
  }
  void Store(Vector4& v) const { v = Vector4(lane[0], lane[1], lane[2], lane[3]); }

  friend Double4 operator+(Double4 a, Double4 b) {
    return Double4(a.lane[0] + b.lane[0], a.lane[1] + b.lane[1], a.lane[2] + b.lane[2],
                   a.lane[3] + b.lane[3]);
  }
  friend Double4 operator-(Double4 a, Double4 b) {
    return Double4(a.lane[0] - b.lane[0], a.lane[1] - b.lane[1], a.lane[2] - b.lane[2],
                   a.lane[3] - b.lane[3]);
  }
  friend Double4 operator*(Double4 a, Double4 b) {
    return Double4(a.lane[0] * b.lane[0], a.lane[1] * b.lane[1], a.lane[2] * b.lane[2],
                   a.lane[3] * b.lane[3]);
  }
  friend Double4 operator/(Double4 a, Double4 b) {
    return Double4(a.lane[0] / b.lane[0], a.lane[1] / b.lane[1], a.lane[2] / b.lane[2],
                   a.lane[3] / b.lane[3]);
  }
  friend Double4 Sqrt(Double4 a) {
    return Double4(std::sqrt(a.lane[0]), std::sqrt(a.lane[1]), std::sqrt(a.lane[2]),
                   std::sqrt(a.lane[3]));
  }
  int32_t ZeroLanes() const {
    return (lane[0] == 0.0 ? 1 : 0) | (lane[1] == 0.0 ? 2 : 0) | (lane[2] == 0.0 ? 4 : 0) |
           (lane[3] == 0.0 ? 8 : 0);
  }
  friend void Transpose(Double4& row0, Double4& row1, Double4& row2, Double4& row3) {
    const Double4 column0(row0.lane[0], row1.lane[0], row2.lane[0], row3.lane[0]);
    const Double4 column1(row0.lane[1], row1.lane[1], row2.lane[1], row3.lane[1]);
    const Double4 column2(row0.lane[2], row1.lane[2], row2.lane[2], row3.lane[2]);
    const Double4 column3(row0.lane[3], row1.lane[3], row2.lane[3], row3.lane[3]);
    row0 = column0;
    row1 = column1;
    row2 = column2;
    row3 = column3;
  }

 private:
  Double4(double lane0, double lane1, double lane2, double lane3)
      : lane{lane0, lane1, lane2, lane3} {}

  double lane[4];
};

#endif

}  // namespace

}  // namespace termflag
