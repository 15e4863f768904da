#include "physics/physics_world.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "base/termflag_error.h"

namespace termflag {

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
  gusts.emplace_back();
  SetTurbulenceAngle(ParticleCount() - 1, 0.0);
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

Vector4 PhysicsWorld::GustOf(const Vector4& direction) const {
  return Vector4(turbulence * direction.x, turbulence * direction.y, turbulence * direction.z);
}

void PhysicsWorld::SetTurbulence(double strength) {
  turbulence = strength;
  for (Gust& gust : gusts) {
    gust.vector = GustOf(gust.direction);
  }
}

void PhysicsWorld::SetTurbulenceAngle(int32_t index, double angle) {
  // The air's own motion at a particle: a vector that turns with the angle, its length between
  // turbulence and turbulence * sqrt(2). Its y component leads its z component by 0.3 radians:
  //   sin(angle + 0.3) = cos(0.3) sin(angle) + sin(0.3) cos(angle),
  // so the vector runs round an ellipse in the plane y = sin(0.3) x + cos(0.3) z. Without the
  // offset that plane would be y = z, and the gust along x (angle 0) would have no y component;
  // with it, that gust also lifts the cloth, by turbulence * sin(0.3), about 0.3 turbulence.
  // The program sets the angles once a pass and both evaluations of all 60 sub-steps read them,
  // so the sines and the cosine are taken here, once.
  Gust& gust = gusts[static_cast<size_t>(index)];
  gust.angle = angle;
  gust.direction = Vector4(std::cos(angle), std::sin(angle + 0.3), std::sin(angle));
  gust.vector = GustOf(gust.direction);
}

SubStepArrays PhysicsWorld::Arrays() {
  return SubStepArrays{particles.data(), halfStep.data(), gusts.data(), particles.size(),
                       springs.data(),   springs.size(),  drag,         wind,
                       gravity};
}

void PhysicsWorld::EvaluateDerivatives() {
  form.evaluateDerivatives(Arrays());
}

void PhysicsWorld::Step(double dt) {
  form.step(Arrays(), dt);
}

}  // namespace termflag
