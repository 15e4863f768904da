#pragma once

#include "math3d/vector4.h"

namespace termflag {

// a + (b - a) * t over all four components; t is not limited to [0, 1].
Vector4 Interpolate(const Vector4& a, const Vector4& b, double t);

}  // namespace termflag
