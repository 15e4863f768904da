#pragma once

#include <cstdint>
#include <vector>

#include "math3d/vector4.h"
#include "physics/particle.h"
#include "physics/spring.h"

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

  // The forms of a sub-step's arithmetic, which give the same bits: portable C++, and AVX2 for the
  // x86-64 processors that have it, where each Vector4 operation is one instruction. A world takes
  // the fastest form the processor has; tests and benchmarks may choose another that it has.
  enum class Kernel { kPortable, kAvx2 };
  static bool KernelAvailable(Kernel kernel);
  Kernel GetKernel() const { return kernel; }
  // A kernel that KernelAvailable does not report leaves the world as it was.
  void SetKernel(Kernel chosen) {
    if (KernelAvailable(chosen)) {
      kernel = chosen;
    }
  }

  // Settings that every derivative evaluation reads as they are at that moment.
  double drag = 0.808;
  Vector4 gravity{0.0, -10.0, 0.0};
  Vector4 wind;
  double turbulence = 0.0;

  // A world for at most kMaxParticles particles and kMaxSprings springs.
  PhysicsWorld();
  // Other limits, for benchmarks of bigger cloths than the program's.
  PhysicsWorld(int32_t maxParticles, int32_t maxSprings);

  // Appends a copy of particle and returns its index, counting from 0. Throws TermflagError, and
  // changes nothing, when the world already holds its most particles.
  int32_t AddParticle(const Particle& particle);
  // Appends spring and returns its index. Throws TermflagError, and changes nothing, when the world
  // already holds its most springs or an end is not the index of one of its particles.
  int32_t AddSpring(const Spring& spring);

  int32_t ParticleCount() const { return static_cast<int32_t>(particles.size()); }
  int32_t SpringCount() const { return static_cast<int32_t>(springs.size()); }
  // index lies in 0 .. ParticleCount() - 1. Every field of a particle may be changed through the
  // reference before the next evaluation, which reads them anew; a later change needs ParticleAt
  // again, since that is how the world learns that an angle may have changed.
  Particle& ParticleAt(int32_t index) {
    gustsChecked = false;
    return particles[static_cast<size_t>(index)];
  }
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
  // The ends of every spring where the particles are now, spring by spring: points 2k and 2k + 1
  // are the positions of spring k's particleA and particleB. Each call refreshes them; they do not
  // follow the particles between calls.
  const std::vector<Vector4>& Lines();

  // Fills in every particle's force, acceleration and positionRate from the current state. No force
  // depends on time.
  void EvaluateDerivatives(double time);

 private:
  friend void Step(PhysicsWorld& world, double dt, double time);

  // The turbulence vector of one particle, with the angle and strength it was computed from.
  struct Gust {
    double angle;
    double turbulence;
    Vector4 vector;
  };

  // Brings every particle's gust up to date with its angle and the world's turbulence.
  void RefreshGusts();
  // Evaluates state, a copy of the particles or they themselves, with the gusts as they are: each
  // particle's gust is the one refreshed for particles[i].
  void EvaluateDerivativesOf(std::vector<Particle>& state);
  // The two halves of a sub-step after the start's rates, in the portable form: the midpoint state
  // from them, and the whole step with the midpoint's rates. Step picks the form.
  void MoveToMidpoint(double dt);
  void AdvanceFromMidpoint(double dt);
  // The same three in AVX2 (physics_world_avx2.cpp), built where TERMFLAG_AVX2_KERNEL says and
  // called only where the processor has it.
  void EvaluateDerivativesAvx2(std::vector<Particle>& state);
  void MoveToMidpointAvx2(double dt);
  void AdvanceFromMidpointAvx2(double dt);
  static Kernel FastestKernel();
  static Gust ComputeGust(double angle, double turbulence);
  // Takes the whole capacity at once, so that appending to the arrays below can never fail half
  // way, nor move them later.
  void ReserveCapacity();

  int32_t maxParticles;
  int32_t maxSprings;
  Kernel kernel = FastestKernel();
  // particles, halfStep and gusts always have one element per particle.
  std::vector<Particle> particles;
  // Step's scratch: the particles at the midpoint of the sub-step.
  std::vector<Particle> halfStep;
  std::vector<Gust> gusts;
  // Whether every gust was checked against its particle's angle, with turbulence then
  // checkedTurbulence, and no particle has been handed out for changing since: then no gust can be
  // out of date but through turbulence.
  bool gustsChecked = false;
  double checkedTurbulence = 0.0;
  std::vector<Spring> springs;
  // Two points per spring; Lines() refreshes them.
  std::vector<Vector4> lines;
};

// Advances world by dt with the midpoint method. time is the time at the start of the step; no
// force depends on it.
void Step(PhysicsWorld& world, double dt, double time);

}  // namespace termflag
