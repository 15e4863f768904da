// The AVX2 form of a sub-step's arithmetic. A Vector4 is one 32-byte register, its components x, y,
// z and w in lanes 0 to 3, so that each Vector4 operation of the portable form is one instruction
// here; the springs go four at a time, one spring to a lane (ApplyFourSprings). Every lane does the
// portable form's operation on its component, with the same operands in the same order, and IEEE
// arithmetic rounds each lane as it rounds the single operation: the two forms give the same bits.
// Only these functions are compiled for AVX2 (the target attribute), so
// nothing else of the program needs the processor to have it, and the world calls them only where
// it does.
#include "physics/avx2_kernel.h"
#include "physics/physics_world.h"

#if TERMFLAG_AVX2_KERNEL

#include <immintrin.h>

#define TERMFLAG_TARGET_AVX2 __attribute__((target("avx2")))

namespace termflag {

namespace {

// Every Vector4 is aligned to its 32 bytes.
TERMFLAG_TARGET_AVX2 inline __m256d Load(const Vector4& v) {
  return _mm256_load_pd(&v.x);
}
TERMFLAG_TARGET_AVX2 inline void Store(Vector4& v, __m256d value) {
  _mm256_store_pd(&v.x, value);
}

// Four vectors, one per register, turned into one register per component, the four vectors'
// values of that component in lanes 0 to 3; and back, since the exchange is its own inverse.
struct Transposed {
  __m256d x;
  __m256d y;
  __m256d z;
  __m256d w;
};

TERMFLAG_TARGET_AVX2 inline Transposed Transpose(__m256d v0, __m256d v1, __m256d v2, __m256d v3) {
  const __m256d xs01 = _mm256_unpacklo_pd(v0, v1);  // x0 x1 z0 z1
  const __m256d ys01 = _mm256_unpackhi_pd(v0, v1);  // y0 y1 w0 w1
  const __m256d xs23 = _mm256_unpacklo_pd(v2, v3);  // x2 x3 z2 z3
  const __m256d ys23 = _mm256_unpackhi_pd(v2, v3);  // y2 y3 w2 w3
  return Transposed{
      _mm256_permute2f128_pd(xs01, xs23, 0x20), _mm256_permute2f128_pd(ys01, ys23, 0x20),
      _mm256_permute2f128_pd(xs01, xs23, 0x31), _mm256_permute2f128_pd(ys01, ys23, 0x31)};
}

// One spring's forces on its ends, as Spring::ApplyForce applies them, the vector between the ends
// in one register: for the springs left over after the groups of four. Ends that coincide get no
// force.
TERMFLAG_TARGET_AVX2 inline void ApplySpring(const Spring& spring, Particle* state) {
  Particle& a = state[spring.particleA];
  Particle& b = state[spring.particleB];
  const __m256d direction = _mm256_sub_pd(Load(a.position), Load(b.position));
  // Length: the square root of x x + y y + z z, added from the left.
  const __m256d squares = _mm256_mul_pd(direction, direction);
  const __m128d xy = _mm256_castpd256_pd128(squares);
  const __m128d zw = _mm256_extractf128_pd(squares, 1);
  const __m128d sum = _mm_add_sd(_mm_add_sd(xy, _mm_unpackhi_pd(xy, xy)), zw);
  const __m128d length = _mm_sqrt_sd(sum, sum);
  const double lengthValue = _mm_cvtsd_f64(length);
  if (lengthValue == 0.0) {
    return;
  }
  const double stretch = (lengthValue - spring.restLength) * spring.stiffness;
  // Normalize divides x, y and z by the length and keeps w: w / 1 is w, bit for bit.
  const __m256d divisor =
      _mm256_blend_pd(_mm256_broadcastsd_pd(length), _mm256_set_pd(1.0, 0.0, 0.0, 0.0), 0b1000);
  const __m256d force = _mm256_mul_pd(_mm256_div_pd(direction, divisor), _mm256_set1_pd(stretch));
  Store(a.force, _mm256_sub_pd(Load(a.force), force));
  Store(b.force, _mm256_add_pd(Load(b.force), force));
}

// Adds a spring's force, one lane of a group of four, to its ends unless they coincide.
TERMFLAG_TARGET_AVX2 inline void AddSpringForce(int32_t coinciding, int32_t lane, Particle& a,
                                                Particle& b, __m256d force) {
  if ((coinciding >> lane & 1) == 0) {
    Store(a.force, _mm256_sub_pd(Load(a.force), force));
    Store(b.force, _mm256_add_pd(Load(b.force), force));
  }
}

// Four springs from first on, each lane one spring: the forces depend on the positions only, so
// all four are computed before any is added, and then added in the springs' order, as one at a
// time would. The arithmetic of each lane is ApplySpring's, component by component; a component
// is one register of four springs, so the length's three products and two sums, its square root
// and the division by it are one instruction for all four springs instead of four.
TERMFLAG_TARGET_AVX2 inline void ApplyFourSprings(const Spring* spring, Particle* state) {
  Particle& a0 = state[spring[0].particleA];
  Particle& b0 = state[spring[0].particleB];
  Particle& a1 = state[spring[1].particleA];
  Particle& b1 = state[spring[1].particleB];
  Particle& a2 = state[spring[2].particleA];
  Particle& b2 = state[spring[2].particleB];
  Particle& a3 = state[spring[3].particleA];
  Particle& b3 = state[spring[3].particleB];
  const __m256d restLength = _mm256_set_pd(spring[3].restLength, spring[2].restLength,
                                           spring[1].restLength, spring[0].restLength);
  const __m256d stiffness = _mm256_set_pd(spring[3].stiffness, spring[2].stiffness,
                                          spring[1].stiffness, spring[0].stiffness);
  const Transposed direction = Transpose(_mm256_sub_pd(Load(a0.position), Load(b0.position)),
                                         _mm256_sub_pd(Load(a1.position), Load(b1.position)),
                                         _mm256_sub_pd(Load(a2.position), Load(b2.position)),
                                         _mm256_sub_pd(Load(a3.position), Load(b3.position)));
  const __m256d length =
      _mm256_sqrt_pd(_mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(direction.x, direction.x),
                                                 _mm256_mul_pd(direction.y, direction.y)),
                                   _mm256_mul_pd(direction.z, direction.z)));
  const int32_t coinciding =
      _mm256_movemask_pd(_mm256_cmp_pd(length, _mm256_setzero_pd(), _CMP_EQ_OQ));
  const __m256d stretch = _mm256_mul_pd(_mm256_sub_pd(length, restLength), stiffness);
  // Back from components to one register per spring; w is not divided, as Normalize keeps it.
  const Transposed force = Transpose(_mm256_mul_pd(_mm256_div_pd(direction.x, length), stretch),
                                     _mm256_mul_pd(_mm256_div_pd(direction.y, length), stretch),
                                     _mm256_mul_pd(_mm256_div_pd(direction.z, length), stretch),
                                     _mm256_mul_pd(direction.w, stretch));
  AddSpringForce(coinciding, 0, a0, b0, force.x);
  AddSpringForce(coinciding, 1, a1, b1, force.y);
  AddSpringForce(coinciding, 2, a2, b2, force.z);
  AddSpringForce(coinciding, 3, a3, b3, force.w);
}

}  // namespace

TERMFLAG_TARGET_AVX2 void PhysicsWorld::EvaluateDerivativesAvx2(std::vector<Particle>& state) {
  const __m256d dragCoefficient = _mm256_set1_pd(drag);
  const __m256d windVelocity = Load(wind);
  const __m256d gravityAcceleration = Load(gravity);
  // Through plain pointers, here and below: a store through an AVX2 intrinsic may, for the
  // compiler, change anything, the vectors' own fields too, which it would otherwise read again
  // after every store.
  Particle* const particle = state.data();
  const size_t particleCount = state.size();
  const Gust* const gust = gusts.data();
  const Spring* const spring = springs.data();
  const size_t springCount = springs.size();
  for (size_t i = 0; i < particleCount; ++i) {
    Store(particle[i].force,
          _mm256_sub_pd(_mm256_setzero_pd(),
                        _mm256_mul_pd(Load(particle[i].velocity), dragCoefficient)));
  }
  size_t s = 0;
  for (; s + 4 <= springCount; s += 4) {
    ApplyFourSprings(spring + s, particle);
  }
  for (; s < springCount; ++s) {
    ApplySpring(spring[s], particle);
  }
  for (size_t i = 0; i < particleCount; ++i) {
    const __m256d air = _mm256_add_pd(windVelocity, Load(gust[i].vector));
    const __m256d force =
        _mm256_add_pd(Load(particle[i].force), _mm256_mul_pd(air, dragCoefficient));
    Store(particle[i].force, force);
    particle[i].positionRate = particle[i].velocity;
    const __m256d acceleration = _mm256_div_pd(force, _mm256_set1_pd(particle[i].mass));
    Store(particle[i].acceleration, _mm256_add_pd(acceleration, gravityAcceleration));
  }
}

TERMFLAG_TARGET_AVX2 void PhysicsWorld::MoveToMidpointAvx2(double dt) {
  const __m256d step = _mm256_set1_pd(dt);
  const __m256d two = _mm256_set1_pd(2.0);
  const Particle* const starts = particles.data();
  Particle* const halves = halfStep.data();
  const size_t count = particles.size();
  for (size_t i = 0; i < count; ++i) {
    const Particle& start = starts[i];
    Particle& half = halves[i];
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
  Particle* const advanced = particles.data();
  const Particle* const halves = halfStep.data();
  const size_t count = particles.size();
  for (size_t i = 0; i < count; ++i) {
    Particle& particle = advanced[i];
    const Particle& half = halves[i];
    Store(particle.position,
          _mm256_add_pd(Load(particle.position), _mm256_mul_pd(Load(half.positionRate), step)));
    Store(particle.velocity,
          _mm256_add_pd(Load(particle.velocity), _mm256_mul_pd(Load(half.acceleration), step)));
  }
}

}  // namespace termflag

#endif
