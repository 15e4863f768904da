// The portable and the AVX2 form of the physics must give the same bits, in every field of every
// particle after every step, for ordinary cloths and for the states that arithmetic rarely meets:
// coinciding ends, a spring from a particle to itself, signed zeros, infinities and NaNs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "physics/physics_world.h"

namespace termflag {

namespace {

using Kernel = PhysicsWorld::Kernel;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool SameBits(const Vector4& a, const Vector4& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string Show(const Vector4& v) {
  char text[160];
  std::snprintf(text, sizeof text, "(%.17g, %.17g, %.17g, %.17g)", v.x, v.y, v.z, v.w);
  return text;
}

// Every field a step writes, particle by particle.
void ExpectSameBits(const PhysicsWorld& portable, const PhysicsWorld& avx2, int32_t step) {
  ASSERT_EQ(portable.ParticleCount(), avx2.ParticleCount());
  for (int32_t i = 0; i < portable.ParticleCount(); ++i) {
    const Particle& p = portable.ParticleAt(i);
    const Particle& q = avx2.ParticleAt(i);
    const struct {
      const char* name;
      const Vector4& portable;
      const Vector4& avx2;
    } fields[] = {{"position", p.position, q.position},
                  {"velocity", p.velocity, q.velocity},
                  {"force", p.force, q.force},
                  {"acceleration", p.acceleration, q.acceleration},
                  {"positionRate", p.positionRate, q.positionRate}};
    for (const auto& field : fields) {
      ASSERT_TRUE(SameBits(field.portable, field.avx2))
          << "step " << step << ", particle " << i << ", " << field.name << ": portable "
          << Show(field.portable) << ", AVX2 " << Show(field.avx2);
    }
  }
}

// A cloth of columns x rows particles, each joined to its right and lower neighbour, as the flag
// is.
PhysicsWorld Cloth(int32_t columns, int32_t rows) {
  PhysicsWorld world;
  world.gravity = Vector4(0, -736, 0);
  world.drag = 0.1;
  world.wind = Vector4(-100, 0, 0);
  world.turbulence = 2000;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      Particle particle;
      particle.mass = 0.01;
      particle.position = Vector4(c * 4.5, 17 - r * 4.5, 0, 1);
      world.AddParticle(particle);
    }
  }
  for (int32_t c = 0; c < columns; ++c) {
    for (int32_t r = 0; r < rows; ++r) {
      const int32_t here = r * columns + c;
      if (c < columns - 1) {
        world.AddSpring(Spring{here, here + 1, 148, 4.5});
      }
      if (r < rows - 1) {
        world.AddSpring(Spring{here, here + columns, 148, 4.5});
      }
    }
  }
  return world;
}

// Particles scattered at random, some on top of each other, joined at random, a few springs
// from a particle to itself; masses, stiffnesses and rest lengths of every size.
PhysicsWorld Tangle(uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> coordinate(-20, 20);
  std::uniform_real_distribution<double> scale(-6, 3);
  PhysicsWorld world;
  world.gravity = Vector4(0, -coordinate(random) * 50, 0);
  world.drag = std::pow(10.0, scale(random));
  world.wind = Vector4(coordinate(random), 0, coordinate(random));
  world.turbulence = coordinate(random) * 10;
  const int32_t particles = 2 + static_cast<int32_t>(random() % 40);
  for (int32_t i = 0; i < particles; ++i) {
    Particle particle;
    particle.mass = std::pow(10.0, scale(random));
    particle.turbulenceAngle = coordinate(random);
    particle.position = Vector4(coordinate(random), coordinate(random), coordinate(random), 1);
    particle.velocity = Vector4(coordinate(random), coordinate(random), coordinate(random), 0);
    if (i > 0 && random() % 5 == 0) {
      particle.position = world.ParticleAt(i - 1).position;
    }
    world.AddParticle(particle);
  }
  const int32_t springs = static_cast<int32_t>(random() % 80);
  for (int32_t s = 0; s < springs; ++s) {
    const int32_t a = static_cast<int32_t>(random() % static_cast<uint32_t>(particles));
    const int32_t b =
        random() % 10 == 0 ? a : static_cast<int32_t>(random() % static_cast<uint32_t>(particles));
    world.AddSpring(Spring{a, b, std::pow(10.0, scale(random) + 2), std::pow(10.0, scale(random))});
  }
  return world;
}

// The values IEEE arithmetic treats apart, planted in the first particles' fields.
PhysicsWorld Extremes() {
  PhysicsWorld world = Cloth(4, 3);
  const double values[] = {-0.0, kInfinity, -kInfinity, kNaN, 1e-310, -1e308};
  for (int32_t i = 0; i < 6; ++i) {
    Particle& particle = world.ParticleAt(i);
    const double value = values[i];
    particle.position = Vector4(value, particle.position.y, -0.0, value);
    particle.velocity = Vector4(-0.0, value, 0.0, -0.0);
  }
  world.ParticleAt(7).position = world.ParticleAt(8).position;
  return world;
}

}  // namespace

TEST(PhysicsWorldKernelsTest, AWorldTakesTheFastestKernelAndACopyKeepsItsOwn) {
  const Kernel fastest =
      PhysicsWorld::KernelAvailable(Kernel::kAvx2) ? Kernel::kAvx2 : Kernel::kPortable;
  PhysicsWorld world;
  EXPECT_EQ(world.GetKernel(), fastest);
  EXPECT_TRUE(PhysicsWorld::KernelAvailable(Kernel::kPortable));
  world.SetKernel(Kernel::kPortable);
  const PhysicsWorld copy = world;
  EXPECT_EQ(copy.GetKernel(), Kernel::kPortable);
}

TEST(PhysicsWorldKernelsTest, TheAvx2KernelGivesThePortableBits) {
  if (!PhysicsWorld::KernelAvailable(Kernel::kAvx2)) {
    GTEST_SKIP() << "this processor or build has no AVX2 kernel";
  }
  struct Case {
    std::string name;
    PhysicsWorld world;
  };
  std::vector<Case> cases;
  cases.push_back({"the flag's cloth", Cloth(6, 4)});
  cases.push_back({"a larger cloth", Cloth(20, 15)});
  cases.push_back({"signed zeros, infinities, NaNs, a subnormal", Extremes()});
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    cases.push_back({"tangle " + std::to_string(seed), Tangle(seed)});
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld portable = c.world;
    portable.SetKernel(Kernel::kPortable);
    PhysicsWorld avx2 = c.world;
    avx2.SetKernel(Kernel::kAvx2);
    double time = 0;
    for (int32_t step = 0; step < 300; ++step) {
      // New angles every 60 steps, as a pass gives them, and a particle moved before every step,
      // as the pole moves the flag's edge.
      if (step % 60 == 0) {
        for (int32_t i = 0; i < portable.ParticleCount(); ++i) {
          const double angle = 0.37 * (step + i);
          portable.ParticleAt(i).turbulenceAngle = angle;
          avx2.ParticleAt(i).turbulenceAngle = angle;
        }
      }
      const Vector4 pinned(step * 0.01, 17 + std::sin(step * 0.1), 0, 1);
      portable.SetParticlePosition(0, pinned);
      avx2.SetParticlePosition(0, pinned);
      Step(portable, 0.00055, time);
      Step(avx2, 0.00055, time);
      time += 0.00055;
      ASSERT_NO_FATAL_FAILURE(ExpectSameBits(portable, avx2, step));
    }
  }
}

}  // namespace termflag
