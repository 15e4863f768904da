#pragma once

#include "physics/particle.h"
#include "physics/pointer_dictionary.h"

// A linear spring without damping between two particles of the same world; it owns neither end.
class Spring {
 public:
  Particle* particleA;
  Particle* particleB;
  double stiffness = 600.0;
  double restLength = 1.6;

  Spring(Particle* particleA, Particle* particleB);

  // A new spring, owned by the caller, joining the copies that map holds for this spring's ends.
  // Throws "Could not find pointer in dictionary" if map lacks an end.
  Spring* Clone(const PointerDictionary& map) const;
  // Pulls a stretched spring's ends together and pushes a compressed one's apart, with equal and
  // opposite forces. Ends that coincide have no direction between them and get no force.
  void ApplyForce();
};
