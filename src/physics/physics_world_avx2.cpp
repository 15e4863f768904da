// The AVX2 form of a sub-step's arithmetic. A Vector4 is one 32-byte register, its components x, y,
// z and w in lanes 0 to 3, so that each Vector4 operation of the portable form is one instruction
// here. Every lane does the portable form's operation on its component, with the same operands in
// the same order, and IEEE arithmetic rounds each lane as it rounds the single operation: the two
// forms give the same bits. Only these functions are compiled for AVX2 (the target attribute), so
// nothing else of the program needs the processor to have it, and the world calls them only where
// it does.
#include "physics/avx2_kernel.h"
#include "physics/physics_world.h"

#if TERMFLAG_AVX2_KERNEL

#include <immintrin.h>

#define TERMFLAG_TARGET_AVX2 __attribute__((target("avx2")))

namespace {

// Every Vector4 is aligned to its 32 bytes.
TERMFLAG_TARGET_AVX2 inline __m256d Load(const Vector4& v) {
  return _mm256_load_pd(&v.x);
}
TERMFLAG_TARGET_AVX2 inline void Store(Vector4& v, __m256d value) {
  _mm256_store_pd(&v.x, value);
}

}  // namespace

TERMFLAG_TARGET_AVX2 void PhysicsWorld::EvaluateDerivativesAvx2(std::vector<Particle>& state) {
  const __m256d dragCoefficient = _mm256_set1_pd(drag);
  const __m256d windVelocity = Load(wind);
  const __m256d gravityAcceleration = Load(gravity);
  for (Particle& particle : state) {
    Store(particle.force, _mm256_sub_pd(_mm256_setzero_pd(),
                                        _mm256_mul_pd(Load(particle.velocity), dragCoefficient)));
  }
  // The divisor of Normalize: the length in x, y and z, and 1 in w, which Normalize keeps as it
  // is; w / 1 is w, bit for bit.
  const __m256d oneInW = _mm256_set_pd(1.0, 0.0, 0.0, 0.0);
  for (const Spring& spring : springs) {
    Particle& a = state[static_cast<size_t>(spring.particleA)];
    Particle& b = state[static_cast<size_t>(spring.particleB)];
    const __m256d direction = _mm256_sub_pd(Load(a.position), Load(b.position));
    // Length: the square root of x x + y y + z z, added from the left.
    const __m256d squares = _mm256_mul_pd(direction, direction);
    const __m128d xy = _mm256_castpd256_pd128(squares);
    const __m128d zw = _mm256_extractf128_pd(squares, 1);
    const __m128d sum = _mm_add_sd(_mm_add_sd(xy, _mm_unpackhi_pd(xy, xy)), zw);
    const __m128d length = _mm_sqrt_sd(sum, sum);
    const double lengthValue = _mm_cvtsd_f64(length);
    if (lengthValue == 0.0) {
      continue;
    }
    const double stretch = (lengthValue - spring.restLength) * spring.stiffness;
    const __m256d divisor = _mm256_blend_pd(_mm256_broadcastsd_pd(length), oneInW, 0b1000);
    const __m256d force = _mm256_mul_pd(_mm256_div_pd(direction, divisor), _mm256_set1_pd(stretch));
    Store(a.force, _mm256_sub_pd(Load(a.force), force));
    Store(b.force, _mm256_add_pd(Load(b.force), force));
  }
  for (size_t i = 0; i < state.size(); ++i) {
    Particle& particle = state[i];
    const __m256d air = _mm256_add_pd(windVelocity, Load(gusts[i].vector));
    const __m256d force = _mm256_add_pd(Load(particle.force), _mm256_mul_pd(air, dragCoefficient));
    Store(particle.force, force);
    particle.positionRate = particle.velocity;
    const __m256d acceleration = _mm256_div_pd(force, _mm256_set1_pd(particle.mass));
    Store(particle.acceleration, _mm256_add_pd(acceleration, gravityAcceleration));
  }
}

TERMFLAG_TARGET_AVX2 void PhysicsWorld::MoveToMidpointAvx2(double dt) {
  const __m256d step = _mm256_set1_pd(dt);
  const __m256d two = _mm256_set1_pd(2.0);
  for (size_t i = 0; i < particles.size(); ++i) {
    const Particle& start = particles[i];
    Particle& half = halfStep[i];
    half.mass = start.mass;
    Store(half.position,
          _mm256_add_pd(Load(start.position),
                        _mm256_div_pd(_mm256_mul_pd(Load(start.positionRate), step), two)));
    Store(half.velocity,
          _mm256_add_pd(Load(start.velocity),
                        _mm256_div_pd(_mm256_mul_pd(Load(start.acceleration), step), two)));
  }
}

TERMFLAG_TARGET_AVX2 void PhysicsWorld::AdvanceFromMidpointAvx2(double dt) {
  const __m256d step = _mm256_set1_pd(dt);
  for (size_t i = 0; i < particles.size(); ++i) {
    Particle& particle = particles[i];
    const Particle& half = halfStep[i];
    Store(particle.position,
          _mm256_add_pd(Load(particle.position), _mm256_mul_pd(Load(half.positionRate), step)));
    Store(particle.velocity,
          _mm256_add_pd(Load(particle.velocity), _mm256_mul_pd(Load(half.acceleration), step)));
  }
}

#endif
