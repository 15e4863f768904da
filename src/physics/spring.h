#pragma once

#include <cstdint>

#include "physics/particle.h"

namespace termflag {

// A linear spring without damping between two particles of one world, named by their indices in
// it.
struct Spring {
  int32_t particleA = 0;
  int32_t particleB = 0;
  double stiffness = 600.0;
  double restLength = 1.6;

  // Pulls a stretched spring's ends together and pushes a compressed one's apart, with equal and
  // opposite forces: a is the particle at index particleA and b the one at particleB. Ends that
  // coincide have no direction between them and get no force.
  void ApplyForce(Particle& a, Particle& b) const {
    Vector4 direction = a.position.Subtract(b.position);
    const double length = direction.Length();
    if (length == 0.0) {
      return;
    }
    const double stretch = (length - restLength) * stiffness;
    direction.Normalize();
    const Vector4 force = direction.Scale(stretch);
    a.force.SubtractInPlace(force);
    b.force.AddInPlace(force);
  }
};

}  // namespace termflag
