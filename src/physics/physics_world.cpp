#include "physics/physics_world.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/termflag_error.h"
#include "physics/avx2_kernel.h"

namespace termflag {

namespace {

// Equal bit patterns: a cached gust is reused only for exactly the inputs it was computed from.
// 0.0 and -0.0 differ (their sines differ in sign), and a NaN matches only the same NaN.
bool SameBits(double a, double b) {
  uint64_t bitsA;
  uint64_t bitsB;
  std::memcpy(&bitsA, &a, sizeof bitsA);
  std::memcpy(&bitsB, &b, sizeof bitsB);
  return bitsA == bitsB;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : PhysicsWorld(kMaxParticles, kMaxSprings) {}

PhysicsWorld::PhysicsWorld(int32_t maxParticles, int32_t maxSprings)
    : maxParticles(maxParticles), maxSprings(maxSprings) {}

void PhysicsWorld::ReserveCapacity() {
  // A copy of a world holds only what it uses; the first addition to it takes the rest.
  const size_t particleSlots = static_cast<size_t>(maxParticles);
  const size_t springSlots = static_cast<size_t>(maxSprings);
  particles.reserve(particleSlots);
  halfStep.reserve(particleSlots);
  gusts.reserve(particleSlots);
  springs.reserve(springSlots);
  lines.reserve(2 * springSlots);
}

int32_t PhysicsWorld::AddParticle(const Particle& particle) {
  if (ParticleCount() >= maxParticles) {
    throw TermflagError("The world is full: it holds at most " + std::to_string(maxParticles) +
                        " particles");
  }
  ReserveCapacity();
  particles.push_back(particle);
  halfStep.push_back(particle);
  gusts.push_back(ComputeGust(particle.turbulenceAngle, turbulence));
  return ParticleCount() - 1;
}

int32_t PhysicsWorld::AddSpring(const Spring& spring) {
  if (SpringCount() >= maxSprings) {
    throw TermflagError("The world is full: it holds at most " + std::to_string(maxSprings) +
                        " springs");
  }
  for (const int32_t end : {spring.particleA, spring.particleB}) {
    if (end < 0 || end >= ParticleCount()) {
      throw TermflagError("A spring joins particle " + std::to_string(end) +
                          ", which is not in the world (it has " + std::to_string(ParticleCount()) +
                          " particles)");
    }
  }
  ReserveCapacity();
  springs.push_back(spring);
  lines.resize(2 * springs.size());
  return SpringCount() - 1;
}

const std::vector<Vector4>& PhysicsWorld::Lines() {
  for (size_t i = 0; i < springs.size(); ++i) {
    lines[2 * i] = particles[static_cast<size_t>(springs[i].particleA)].position;
    lines[2 * i + 1] = particles[static_cast<size_t>(springs[i].particleB)].position;
  }
  return lines;
}

PhysicsWorld::Gust PhysicsWorld::ComputeGust(double angle, double turbulence) {
  // The air's own motion at a particle: a vector that turns with the angle, its length between
  // turbulence and turbulence * sqrt(2). Its y component leads its z component by 0.3 radians:
  //   sin(angle + 0.3) = cos(0.3) sin(angle) + sin(0.3) cos(angle),
  // so the vector runs round an ellipse in the plane y = sin(0.3) x + cos(0.3) z. Without the
  // offset that plane would be y = z, and the gust along x (angle 0) would have no y component;
  // with it, that gust also lifts the cloth, by turbulence * sin(0.3), about 0.3 turbulence.
  return Gust{angle, turbulence,
              Vector4(turbulence * std::cos(angle), turbulence * std::sin(angle + 0.3),
                      turbulence * std::sin(angle))};
}

void PhysicsWorld::RefreshGusts() {
  // A gust depends only on the particle's angle and the world's turbulence, which the program
  // sets once a pass, before the pass's sub-steps: both evaluations of all 60 sub-steps would
  // compute the same three sines and cosines again. Each particle's gust is therefore kept with the
  // two numbers it came from and computed anew only when one of them has changed since. An angle
  // changes only through ParticleAt, which leaves the gusts unchecked, so the particles are looked
  // at only after that or a change of turbulence: once a pass in the program, not at every
  // sub-step. No caller has to say when a pass begins, and the result is the same, bit for bit, as
  // computing every gust every time. Both evaluations of a step use the start's angles, so one
  // refresh at the start of the step serves both.
  if (gustsChecked && SameBits(checkedTurbulence, turbulence)) {
    return;
  }
  for (size_t i = 0; i < particles.size(); ++i) {
    const double angle = particles[i].turbulenceAngle;
    if (!SameBits(gusts[i].angle, angle) || !SameBits(gusts[i].turbulence, turbulence)) {
      gusts[i] = ComputeGust(angle, turbulence);
    }
  }
  gustsChecked = true;
  checkedTurbulence = turbulence;
}

bool PhysicsWorld::KernelAvailable(Kernel kernel) {
  return kernel == Kernel::kPortable || FastestKernel() == Kernel::kAvx2;
}

PhysicsWorld::Kernel PhysicsWorld::FastestKernel() {
#if TERMFLAG_AVX2_KERNEL
  static const Kernel fastest = __builtin_cpu_supports("avx2") ? Kernel::kAvx2 : Kernel::kPortable;
  return fastest;
#else
  return Kernel::kPortable;
#endif
}

void PhysicsWorld::EvaluateDerivatives(double /*time*/) {
  RefreshGusts();
  EvaluateDerivativesOf(particles);
}

void PhysicsWorld::EvaluateDerivativesOf(std::vector<Particle>& state) {
#if TERMFLAG_AVX2_KERNEL
  if (kernel == Kernel::kAvx2) {
    EvaluateDerivativesAvx2(state);
    return;
  }
#endif
  // A particle's acceleration is
  //   (sum of its spring forces + drag (wind + gust - velocity)) / mass + gravity:
  // drag pulls it towards the velocity of the air, which is the wind plus its own gust, and gravity
  // is an acceleration, the same for every mass. The force is summed in the order -drag velocity,
  // the springs in their order, drag (wind + gust). The settings are read once into locals: stores
  // to the particles' doubles could, for all the compiler knows, change them.
  const double dragCoefficient = drag;
  const Vector4 windVelocity = wind;
  const Vector4 gravityAcceleration = gravity;
  for (Particle& particle : state) {
    particle.force = zeroVector;
    particle.force.SubtractInPlace(particle.velocity.Scale(dragCoefficient));
  }
  for (const Spring& spring : springs) {
    spring.ApplyForce(state[static_cast<size_t>(spring.particleA)],
                      state[static_cast<size_t>(spring.particleB)]);
  }
  for (size_t i = 0; i < state.size(); ++i) {
    Particle& particle = state[i];
    particle.force.AddInPlace(windVelocity.Add(gusts[i].vector).Scale(dragCoefficient));
    particle.ComputeRates();
    particle.acceleration.AddInPlace(gravityAcceleration);
  }
}

void PhysicsWorld::MoveToMidpoint(double dt) {
  for (size_t i = 0; i < particles.size(); ++i) {
    // An evaluation reads a particle's mass, position and velocity (its gust comes from the
    // start's angle) and rewrites the rest, so those three are all that the midpoint state takes
    // from the start.
    const Particle& start = particles[i];
    Particle& half = halfStep[i];
    half.mass = start.mass;
    half.position = start.position;
    half.position.AddInPlace(start.positionRate.Scale(dt).Divide(2.0));
    half.velocity = start.velocity;
    half.velocity.AddInPlace(start.acceleration.Scale(dt).Divide(2.0));
  }
}

void PhysicsWorld::AdvanceFromMidpoint(double dt) {
  for (size_t i = 0; i < particles.size(); ++i) {
    particles[i].position.AddInPlace(halfStep[i].positionRate.Scale(dt));
    particles[i].velocity.AddInPlace(halfStep[i].acceleration.Scale(dt));
  }
}

void Step(PhysicsWorld& world, double dt, double time) {
  // The midpoint method for the state y = (position, velocity), whose rate is
  // f(y) = (velocity, acceleration):
  //   k1 = f(y)                  the rates at the start, written into the world's particles;
  //   k2 = f(y + k1 dt / 2)      the rates at the midpoint, from the copy in halfStep;
  //   y  = y + k2 dt             a step of the whole dt with the midpoint's rates.
  // The error of a step is O(dt^3); with a constant acceleration a it is exact:
  // p + (u + a dt / 2) dt = p + u dt + a dt^2 / 2.
  world.EvaluateDerivatives(time);
#if TERMFLAG_AVX2_KERNEL
  if (world.kernel == PhysicsWorld::Kernel::kAvx2) {
    world.MoveToMidpointAvx2(dt);
    world.EvaluateDerivativesAvx2(world.halfStep);
    world.AdvanceFromMidpointAvx2(dt);
    return;
  }
#endif
  world.MoveToMidpoint(dt);
  world.EvaluateDerivativesOf(world.halfStep);
  world.AdvanceFromMidpoint(dt);
}

}  // namespace termflag
