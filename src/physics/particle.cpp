/*
 * Copies a particle for the caller to own, and turns its summed force into acceleration.
 */
#include "physics/particle.h"

Particle* Particle::Clone() const {
  return new Particle(*this);
}

void Particle::ComputeRates() {
  positionRate = velocity;
  acceleration = force.Divide(mass);
}
