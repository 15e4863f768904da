#pragma once

#include <gtest/gtest.h>

#include "math3d/vector4.h"

namespace termflag {

// All four components exactly: the program's arithmetic is deterministic to the bit, so its
// results are compared with ==, never with a tolerance.
inline void ExpectVector(const Vector4& v, double x, double y, double z, double w) {
  EXPECT_EQ(v.x, x);
  EXPECT_EQ(v.y, y);
  EXPECT_EQ(v.z, z);
  EXPECT_EQ(v.w, w);
}

inline void ExpectVector(const Vector4& v, const Vector4& expected) {
  ExpectVector(v, expected.x, expected.y, expected.z, expected.w);
}

}  // namespace termflag
