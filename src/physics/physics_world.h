#pragma once

#include <cstdint>

#include "math3d/vector4.h"
#include "physics/particle.h"
#include "physics/pointer_dictionary.h"
#include "physics/spring.h"

// The cloth: particles joined by springs under drag, wind, turbulence and gravity, advanced by
// Step. The three tables end their used part with a null entry, so that one slot is always taken by
// it: a world holds at most 1999 particles and 999 springs (two lines entries each). The adding
// operations do not check this; the callers stay within it.
class PhysicsWorld {
 public:
  static constexpr int32_t kCapacity = 2000;

  // The positions of each spring's particleA and particleB, spring by spring, in pairs.
  Vector4* lines[kCapacity];
  int32_t lineCount = 0;
  // Every member particle is a key. Its value is null until the world is first cloned, and then the
  // particle's copy from the latest Clone, which may already be destroyed.
  PointerDictionary particleMap;
  double drag = 0.808;
  Vector4 gravity{0.0, -10.0, 0.0};
  Vector4 wind;
  double turbulence = 0.0;
  Particle* particles[kCapacity];
  int32_t particleCount = 0;
  Spring* springs[kCapacity];
  int32_t springCount = 0;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world takes ownership. A particle that is already a member is not added again.
  void AddParticle(Particle* particle);
  // The world takes ownership. Both ends must be members, or the next Clone throws.
  void AddSpring(Spring* spring);
  // Moves particle index, leaving its velocity as it is.
  void SetParticlePosition(int32_t index, Vector4 position);
  Vector4** Lines();

  // Fills in every particle's force, acceleration and positionRate. No force depends on time.
  void EvaluateDerivatives(double time);
  // A deep copy, owned by the caller, whose springs join its own particles. Records each particle's
  // copy in this world's particleMap on the way.
  PhysicsWorld* Clone();
};

// Advances world by dt with the midpoint method. Throws "Could not find pointer in dictionary" if a
// spring has an end that is not a member.
void Step(PhysicsWorld& world, double dt, double time);
