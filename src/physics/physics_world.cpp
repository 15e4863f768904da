#include "physics/physics_world.h"

#include <cmath>
#include <memory>

PhysicsWorld::PhysicsWorld() {
  // Only the terminators: every sub-step builds a world, and the rest of each table is written
  // before it is read.
  lines[0] = nullptr;
  particles[0] = nullptr;
  springs[0] = nullptr;
}

PhysicsWorld::~PhysicsWorld() {
  for (int32_t i = 0; i < springCount; ++i) {
    delete springs[i];
  }
  for (int32_t i = 0; i < particleCount; ++i) {
    delete particles[i];
  }
}

void PhysicsWorld::AddParticle(Particle* particle) {
  if (particleMap.Contains(particle)) {
    return;
  }
  particleMap.Insert(particle, nullptr);
  particles[particleCount] = particle;
  ++particleCount;
  particles[particleCount] = nullptr;
}

void PhysicsWorld::AddSpring(Spring* spring) {
  springs[springCount] = spring;
  ++springCount;
  springs[springCount] = nullptr;
  lines[lineCount] = &spring->particleA->position;
  lines[lineCount + 1] = &spring->particleB->position;
  lineCount += 2;
  lines[lineCount] = nullptr;
}

void PhysicsWorld::SetParticlePosition(int32_t index, Vector4 position) {
  particles[index]->position = position;
}

Vector4** PhysicsWorld::Lines() {
  return lines;
}

void PhysicsWorld::EvaluateDerivatives(double /*time*/) {
  for (int32_t i = 0; i < particleCount; ++i) {
    Particle* particle = particles[i];
    particle->force = zeroVector;
    particle->force.SubtractInPlace(particle->velocity.Scale(drag));
  }
  for (int32_t i = 0; i < springCount; ++i) {
    springs[i]->ApplyForce();
  }
  for (int32_t i = 0; i < particleCount; ++i) {
    Particle* particle = particles[i];
    // The air's velocity at this particle is the wind plus its own turbulence vector; drag pulls
    // the particle towards it.
    const double angle = particle->turbulenceAngle;
    const Vector4 gust(turbulence * std::cos(angle), turbulence * std::sin(angle + 0.3),
                       turbulence * std::sin(angle));
    particle->force.AddInPlace(wind.Add(gust).Scale(drag));
    particle->ComputeRates();
    particle->acceleration.AddInPlace(gravity);
  }
}

PhysicsWorld* PhysicsWorld::Clone() {
  std::unique_ptr<PhysicsWorld> copy(new PhysicsWorld());
  for (int32_t i = 0; i < particleCount; ++i) {
    Particle* particleCopy = particles[i]->Clone();
    copy->AddParticle(particleCopy);
    particleMap.Insert(particles[i], particleCopy);
  }
  for (int32_t i = 0; i < springCount; ++i) {
    copy->AddSpring(springs[i]->Clone(particleMap));
  }
  copy->gravity = gravity;
  copy->drag = drag;
  copy->wind = wind;
  copy->turbulence = turbulence;
  return copy.release();
}

void Step(PhysicsWorld& world, double dt, double time) {
  const std::unique_ptr<PhysicsWorld> mid(world.Clone());
  world.EvaluateDerivatives(time);
  for (int32_t i = 0; i < world.particleCount; ++i) {
    const Particle* start = world.particles[i];
    Particle* half = mid->particles[i];
    half->position.AddInPlace(start->positionRate.Scale(dt).Divide(2.0));
    half->velocity.AddInPlace(start->acceleration.Scale(dt).Divide(2.0));
  }
  mid->EvaluateDerivatives(dt / 2.0 + time);
  for (int32_t i = 0; i < world.particleCount; ++i) {
    Particle* particle = world.particles[i];
    const Particle* half = mid->particles[i];
    particle->position.AddInPlace(half->positionRate.Scale(dt));
    particle->velocity.AddInPlace(half->acceleration.Scale(dt));
  }
}
