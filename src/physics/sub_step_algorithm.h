#pragma once

// A sub-step's arithmetic, written once over Double4 and compiled once for each width of it: this
// file is included by sub_step_portable.cpp and by sub_step_avx2.cpp alone, each of which makes a
// SubStepForm of it. Like Double4, everything here has internal linkage.
//
// A particle's acceleration is
//   (sum of its spring forces + drag (wind + gust - velocity)) / mass + gravity:
// drag pulls it towards the velocity of the air, which is the wind plus its own gust, and gravity
// is an acceleration, the same for every mass. The force is summed in the order -drag velocity,
// the springs in their order, drag (wind + gust); a Double4 holds one Vector4, so each operation
// on it is the same operation on each of x, y, z and w.

#include <cstddef>
#include <cstdint>

#include "physics/double4.h"
#include "physics/sub_step_form.h"

namespace termflag {

namespace {

Double4 EndToEnd(const Spring& spring, const Particle* state) {
  return Double4::Load(state[spring.particleA].position) -
         Double4::Load(state[spring.particleB].position);
}

// Adds a spring's force to its ends: a loses it and b gains it. a and b may be one particle.
inline void AddSpringForce(const Spring& spring, Double4 force, Particle* state) {
  Particle& a = state[spring.particleA];
  (Double4::Load(a.force) - force).Store(a.force);
  Particle& b = state[spring.particleB];
  (Double4::Load(b.force) + force).Store(b.force);
}

// The springs four at a time, one to a lane. For spring k, with d the vector from its particleB to
// its particleA and L = sqrt((d.x d.x + d.y d.y) + d.z d.z) its length, the force
//   F = (d.x / L, d.y / L, d.z / L, d.w) (L - restLength) stiffness
// is taken from particleA's force and added to particleB's: a stretched spring pulls its ends
// together, a compressed one pushes them apart. Ends that coincide (L = 0) have no direction and
// get no force. The four directions are turned into one Double4 a component, so that the length,
// the stretch and the division by the length are one operation for four springs, and the forces
// turned back into one Double4 a spring. A force depends on positions alone, which no spring
// changes, so all four are computed before any is added; they are then added in the springs'
// order, as one spring at a time would add them. In the last group, the lanes past the last
// spring repeat the group's first spring and add nothing.
void ApplySprings(const Spring* springs, size_t springCount, Particle* state) {
  for (size_t first = 0; first < springCount; first += 4) {
    const size_t left = springCount - first;
    const Spring& s0 = springs[first];
    const Spring& s1 = left > 1 ? springs[first + 1] : s0;
    const Spring& s2 = left > 2 ? springs[first + 2] : s0;
    const Spring& s3 = left > 3 ? springs[first + 3] : s0;
    Double4 x = EndToEnd(s0, state);
    Double4 y = EndToEnd(s1, state);
    Double4 z = EndToEnd(s2, state);
    Double4 w = EndToEnd(s3, state);
    Transpose(x, y, z, w);
    const Double4 length = Sqrt(x * x + y * y + z * z);
    const int32_t springLanes = left > 3 ? 0xf : (1 << left) - 1;
    const int32_t forced = springLanes & ~length.ZeroLanes();
    const Double4 stretch =
        (length - Double4::Lanes(s0.restLength, s1.restLength, s2.restLength, s3.restLength)) *
        Double4::Lanes(s0.stiffness, s1.stiffness, s2.stiffness, s3.stiffness);
    Double4 force0 = x / length * stretch;
    Double4 force1 = y / length * stretch;
    Double4 force2 = z / length * stretch;
    Double4 force3 = w * stretch;
    Transpose(force0, force1, force2, force3);
    if ((forced & 1) != 0) {
      AddSpringForce(s0, force0, state);
    }
    if ((forced & 2) != 0) {
      AddSpringForce(s1, force1, state);
    }
    if ((forced & 4) != 0) {
      AddSpringForce(s2, force2, state);
    }
    if ((forced & 8) != 0) {
      AddSpringForce(s3, force3, state);
    }
  }
}

// Fills in the force, acceleration and positionRate of each of state's particles (the world's own
// or its half step) from their mass, position and velocity.
void EvaluateDerivativesOf(const SubStepArrays& world, Particle* state) {
  const Double4 drag = Double4::Broadcast(world.drag);
  const Double4 wind = Double4::Load(world.wind);
  const Double4 gravity = Double4::Load(world.gravity);
  const Double4 zero = Double4::Broadcast(0.0);
  const size_t count = world.particleCount;
  for (size_t i = 0; i < count; ++i) {
    (zero - Double4::Load(state[i].velocity) * drag).Store(state[i].force);
  }
  ApplySprings(world.springs, world.springCount, state);
  const Gust* const gusts = world.gusts;
  for (size_t i = 0; i < count; ++i) {
    Particle& particle = state[i];
    const Double4 force =
        Double4::Load(particle.force) + (wind + Double4::Load(gusts[i].vector)) * drag;
    force.Store(particle.force);
    const Double4 velocity = Double4::Load(particle.velocity);
    velocity.Store(particle.positionRate);
    (force / Double4::Broadcast(particle.mass) + gravity).Store(particle.acceleration);
  }
}

void EvaluateDerivatives(const SubStepArrays& world) {
  EvaluateDerivativesOf(world, world.particles);
}

// The midpoint method for the state y = (position, velocity), whose rate is
// f(y) = (velocity, acceleration):
//   k1 = f(y)                  the rates at the start, written into the world's particles;
//   k2 = f(y + k1 dt / 2)      the rates at the midpoint, from the half step;
//   y  = y + k2 dt             a step of the whole dt with the midpoint's rates.
// The error of a step is O(dt^3); with a constant acceleration a it is exact:
// p + (u + a dt / 2) dt = p + u dt + a dt^2 / 2.
void Step(const SubStepArrays& world, double dt) {
  Particle* const particles = world.particles;
  Particle* const halfStep = world.halfStep;
  const size_t count = world.particleCount;
  const Double4 step = Double4::Broadcast(dt);
  const Double4 two = Double4::Broadcast(2.0);
  EvaluateDerivativesOf(world, particles);
  for (size_t i = 0; i < count; ++i) {
    // An evaluation reads a particle's mass, position and velocity and rewrites the rest, so those
    // three are all that the midpoint state takes from the start.
    const Particle& start = particles[i];
    Particle& half = halfStep[i];
    half.mass = start.mass;
    (Double4::Load(start.position) + Double4::Load(start.positionRate) * step / two)
        .Store(half.position);
    (Double4::Load(start.velocity) + Double4::Load(start.acceleration) * step / two)
        .Store(half.velocity);
  }
  EvaluateDerivativesOf(world, halfStep);
  for (size_t i = 0; i < count; ++i) {
    Particle& particle = particles[i];
    const Particle& half = halfStep[i];
    (Double4::Load(particle.position) + Double4::Load(half.positionRate) * step)
        .Store(particle.position);
    (Double4::Load(particle.velocity) + Double4::Load(half.acceleration) * step)
        .Store(particle.velocity);
  }
}

}  // namespace

}  // namespace termflag
