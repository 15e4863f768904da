#pragma once

#include <cstdint>
#include <vector>

#include "math3d/vector4.h"
#include "physics/gust.h"
#include "physics/particle.h"
#include "physics/spring.h"
#include "physics/sub_step_form.h"

namespace termflag {

// The cloth: particles joined by springs under drag, wind, turbulence and gravity, advanced by
// Step. Particles and springs are held by value, in order of addition, and a spring names its ends
// by their indices; so a copy of a world is a plain copy of its values, whose springs join the
// copy's own particles. Once the particles and springs are in, neither stepping, nor evaluating,
// nor Lines allocates.
class PhysicsWorld {
 public:
  static constexpr int32_t kMaxParticles = 1999;
  static constexpr int32_t kMaxSprings = 999;

  // Settings that every derivative evaluation reads as they are at that moment.
  double drag = 0.808;
  Vector4 gravity{0.0, -10.0, 0.0};
  Vector4 wind;

  // A world for at most kMaxParticles particles and kMaxSprings springs.
  PhysicsWorld();
  // Other limits, for benchmarks of bigger cloths than the program's.
  PhysicsWorld(int32_t maxParticles, int32_t maxSprings);

  // Appends a copy of particle, with turbulence angle 0, and returns its index, counting from 0.
  // Throws TermflagError, and changes nothing, when the world already holds its most particles.
  int32_t AddParticle(const Particle& particle);
  // Appends spring and returns its index. Throws TermflagError, and changes nothing, when the world
  // already holds its most springs or an end is not the index of one of its particles.
  int32_t AddSpring(const Spring& spring);

  int32_t ParticleCount() const { return static_cast<int32_t>(particles.size()); }
  int32_t SpringCount() const { return static_cast<int32_t>(springs.size()); }
  // index lies in 0 .. ParticleCount() - 1. Any field of a particle may be changed through the
  // reference: the next evaluation reads its mass, position and velocity anew and rewrites the
  // rest.
  Particle& ParticleAt(int32_t index) { return particles[static_cast<size_t>(index)]; }
  const Particle& ParticleAt(int32_t index) const { return particles[static_cast<size_t>(index)]; }
  // index lies in 0 .. SpringCount() - 1. Only the stiffness of a spring changes once it is in.
  const Spring& SpringAt(int32_t index) const { return springs[static_cast<size_t>(index)]; }
  void SetSpringStiffness(int32_t index, double stiffness) {
    springs[static_cast<size_t>(index)].stiffness = stiffness;
  }
  // Moves particle index, leaving its velocity as it is.
  void SetParticlePosition(int32_t index, Vector4 position) {
    particles[static_cast<size_t>(index)].position = position;
  }
  // The strength of the air's own motion, 0 in a new world, and its direction at particle index
  // (index in 0 .. ParticleCount() - 1), in radians, 0 for a new particle: that particle's gust is
  // turbulence (cos angle, sin(angle + 0.3), sin angle). Each gust is computed when its strength
  // or its angle is set, not at every evaluation.
  double Turbulence() const { return turbulence; }
  void SetTurbulence(double strength);
  double TurbulenceAngle(int32_t index) const { return gusts[static_cast<size_t>(index)].angle; }
  void SetTurbulenceAngle(int32_t index, double angle);
  // The ends of every spring where the particles are now, spring by spring: points 2k and 2k + 1
  // are the positions of spring k's particleA and particleB. Each call refreshes them; they do not
  // follow the particles between calls.
  const std::vector<Vector4>& Lines();

  // Fills in every particle's force, acceleration and positionRate from the current state. No force
  // depends on time.
  void EvaluateDerivatives();
  // Advances the world by dt with the midpoint method.
  void Step(double dt);
  // The form of the arithmetic that EvaluateDerivatives and Step use, one of SubStepForms(): for a
  // new world the fastest. Every form gives the same bits; a copy keeps its original's.
  const SubStepForm& Form() const { return form; }
  void SetForm(const SubStepForm& newForm) { form = newForm; }

 private:
  // The gust of direction at the world's turbulence.
  Vector4 GustOf(const Vector4& direction) const;
  // The world's arrays and settings as they are now, for its form.
  SubStepArrays Arrays();
  // Takes the whole capacity at once, so that appending to the arrays below can never fail half
  // way, nor move them later.
  void ReserveCapacity();

  int32_t maxParticles;
  int32_t maxSprings;
  double turbulence = 0.0;
  SubStepForm form = FastestSubStepForm();
  // particles, halfStep and gusts always have one element per particle.
  std::vector<Particle> particles;
  // Step's scratch: the particles at the midpoint of the step.
  std::vector<Particle> halfStep;
  std::vector<Gust> gusts;
  std::vector<Spring> springs;
  // Two points per spring; Lines() refreshes them.
  std::vector<Vector4> lines;
};

}  // namespace termflag
