#pragma once

#include "math3d/vector4.h"

namespace termflag {

// The air's own motion at one particle: its turbulence angle, the direction
// (cos angle, sin(angle + 0.3), sin angle) that the angle gives, and the gust, the world's
// turbulence times that direction. The world keeps one a particle and computes the gust whenever
// the angle or the turbulence is set, so that the sub-steps only read it. The vectors start on
// 32-byte boundaries, as a particle's do.
struct Gust {
  double angle = 0.0;
  alignas(32) Vector4 direction;
  Vector4 vector;
};

}  // namespace termflag
