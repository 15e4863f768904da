/*
 * Applies a spring's force to its two particles, and clones a spring onto the copies that a
 * dictionary maps its ends to.
 */
#include "physics/spring.h"

Spring::Spring(Particle* particleA, Particle* particleB)
    : particleA(particleA), particleB(particleB) {}

Spring* Spring::Clone(const PointerDictionary& map) const {
  // An unmapped end throws here, before anything is allocated.
  Particle* copyB = static_cast<Particle*>(map.Lookup(particleB));
  Particle* copyA = static_cast<Particle*>(map.Lookup(particleA));
  Spring* copy = new Spring(copyA, copyB);
  copy->stiffness = stiffness;
  copy->restLength = restLength;
  return copy;
}

void Spring::ApplyForce() {
  Vector4 direction = particleA->position.Subtract(particleB->position);
  const double length = direction.Length();
  if (length == 0.0) {
    return;
  }
  // Length 2, rest length 1.6 and stiffness 600 give 240; being positive, it pulls A towards B.
  const double stretch = (length - restLength) * stiffness;
  direction.Normalize();
  const Vector4 force = direction.Scale(stretch);
  particleA->force.SubtractInPlace(force);
  particleB->force.AddInPlace(force);
}
