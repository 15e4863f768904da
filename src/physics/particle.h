#pragma once

#include "math3d/vector4.h"

namespace termflag {

// A point mass of the cloth, held by value in its world. force, acceleration and positionRate are
// scratch that every derivative evaluation of the world rewrites. The direction of the air's own
// motion at the particle is kept by the world, with the gust it gives (SetTurbulenceAngle). Each
// vector starts on a 32-byte boundary, so that the sub-step's AVX2 width reads and writes it
// without crossing a cache line.
class Particle {
 public:
  double mass = 1.0;
  alignas(32) Vector4 position;
  Vector4 velocity;
  Vector4 force;
  Vector4 acceleration;
  Vector4 positionRate;

  // Gravity is not in here: the world adds it afterwards, so that it does not depend on mass.
  void ComputeRates() {
    positionRate = velocity;
    acceleration = force.Divide(mass);
  }
};

}  // namespace termflag
