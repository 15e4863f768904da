// A world's steps depend on its values alone, and give the bits that were pinned for them, with
// every form of the sub-step that this processor runs: for ordinary cloths and for the states that
// arithmetic rarely meets (coinciding ends, a spring from a particle to itself, signed zeros,
// infinities, NaNs, a subnormal). IEEE arithmetic in a fixed order rounds alike on every processor
// and at every width; only the sign and payload of a NaN are the processor's, so a NaN equals any
// other NaN here and nothing else.
//
// The worlds are drawn from std::mt19937, whose sequence the standard fixes, mapped to doubles by
// hand rather than by the standard distributions, which each library implements its own way, and
// with every draw in a statement of its own, since the order in which a call's arguments are
// evaluated is the compiler's.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "physics/physics_world.h"
#include "physics/sub_step_form.h"
#include "tests/support/sub_step_form_param.h"

namespace termflag {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kSteps = 300;

uint64_t Bits(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

bool SameValue(double a, double b) {
  return std::isnan(a) ? std::isnan(b) : Bits(a) == Bits(b);
}

bool SameValue(const Vector4& a, const Vector4& b) {
  return SameValue(a.x, b.x) && SameValue(a.y, b.y) && SameValue(a.z, b.z) && SameValue(a.w, b.w);
}

std::string Show(const Vector4& v) {
  char text[160];
  std::snprintf(text, sizeof text, "(%.17g, %.17g, %.17g, %.17g)", v.x, v.y, v.z, v.w);
  return text;
}

// Every field a step writes, in the order the checks below read them.
struct Field {
  const char* name;
  Vector4 Particle::*member;
};
constexpr Field kFields[] = {{"position", &Particle::position},
                             {"velocity", &Particle::velocity},
                             {"force", &Particle::force},
                             {"acceleration", &Particle::acceleration},
                             {"positionRate", &Particle::positionRate}};

// FNV-1a over the bits of every field of every particle, each NaN taken as the same one.
class Digest {
 public:
  void Add(const PhysicsWorld& world) {
    for (int32_t i = 0; i < world.ParticleCount(); ++i) {
      for (const Field& field : kFields) {
        const Vector4& v = world.ParticleAt(i).*field.member;
        for (const double component : {v.x, v.y, v.z, v.w}) {
          AddWord(std::isnan(component) ? Bits(kNaN) : Bits(component));
        }
      }
    }
  }

  uint64_t Value() const { return hash; }

 private:
  void AddWord(uint64_t word) {
    for (int32_t byte = 0; byte < 8; ++byte) {
      hash ^= word >> (8 * byte) & 0xff;
      hash *= 0x100000001b3;
    }
  }

  uint64_t hash = 0xcbf29ce484222325;
};

// A cloth of columns x rows particles, each joined to its right and lower neighbour, as the flag
// is.
PhysicsWorld Cloth(int32_t columns, int32_t rows) {
  PhysicsWorld world;
  world.gravity = Vector4(0, -736, 0);
  world.drag = 0.1;
  world.wind = Vector4(-100, 0, 0);
  world.SetTurbulence(2000);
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

class Draws {
 public:
  explicit Draws(uint32_t seed) : random(seed) {}

  // In [-32, 32), a multiple of 2^-26.
  double Coordinate() { return std::ldexp(static_cast<double>(random()) - 2147483648.0, -26); }
  // A power of two from 2^lowest to 2^highest times a factor in [1, 2): sizes over many decades,
  // without the library's pow.
  double Magnitude(int32_t lowest, int32_t highest) {
    const auto exponent =
        lowest + static_cast<int32_t>(random() % static_cast<uint32_t>(highest - lowest + 1));
    return std::ldexp(1.0 + static_cast<double>(random()) / 4294967296.0, exponent);
  }
  uint32_t Below(uint32_t bound) { return random() % bound; }

 private:
  std::mt19937 random;
};

Vector4 DrawVector(Draws& draws, double w) {
  const double x = draws.Coordinate();
  const double y = draws.Coordinate();
  const double z = draws.Coordinate();
  return Vector4(x, y, z, w);
}

// Particles scattered at random, some on top of each other, joined at random, a few springs
// from a particle to itself; masses, stiffnesses and rest lengths of every size.
PhysicsWorld Tangle(uint32_t seed) {
  Draws draws(seed);
  PhysicsWorld world;
  world.gravity = Vector4(0, -draws.Coordinate() * 50, 0);
  world.drag = draws.Magnitude(-20, 10);
  const double windX = draws.Coordinate();
  const double windZ = draws.Coordinate();
  world.wind = Vector4(windX, 0, windZ);
  world.SetTurbulence(draws.Coordinate() * 10);
  const int32_t particles = 2 + static_cast<int32_t>(draws.Below(40));
  for (int32_t i = 0; i < particles; ++i) {
    Particle particle;
    particle.mass = draws.Magnitude(-20, 10);
    particle.position = DrawVector(draws, 1);
    particle.velocity = DrawVector(draws, 0);
    if (i > 0 && draws.Below(5) == 0) {
      particle.position = world.ParticleAt(i - 1).position;
    }
    world.AddParticle(particle);
  }
  const int32_t springs = static_cast<int32_t>(draws.Below(80));
  for (int32_t s = 0; s < springs; ++s) {
    const auto a = static_cast<int32_t>(draws.Below(static_cast<uint32_t>(particles)));
    const auto b = draws.Below(10) == 0
                       ? a
                       : static_cast<int32_t>(draws.Below(static_cast<uint32_t>(particles)));
    const double stiffness = draws.Magnitude(-13, 17);
    const double restLength = draws.Magnitude(-20, 10);
    world.AddSpring(Spring{a, b, stiffness, restLength});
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

struct Case {
  std::string name;
  PhysicsWorld world;
  // Of the world after each of its kSteps steps, in order.
  uint64_t digest;
};

// The digests were taken when the physics was written once, from the program before that change,
// and must not change unless a change is meant to alter the physics' bits, as the golden replay
// dumps must not.
std::vector<Case> Cases() {
  static constexpr uint64_t kTangleDigests[] = {
      0x7385c2007456a029, 0xad84ea7ac230c629, 0x57f24b5935106005, 0x2f886956d434d3f8,
      0x06d5ddbd1b53f7b4, 0x35950c6284d8a6c8, 0x1da056993d0177ce, 0xfebe55f68e3ac749,
      0xf8b42dabc735a2ca, 0x5e6f509344f8dd8f, 0x540a25e85a4a968a, 0xb29fb70faa2d73fc,
      0x5bc51678924d7e22, 0xe489e2d31f15e38e, 0x1cf6ba10a157e3ef, 0x033b13d59ff3ef33,
      0x4e65484b93b41f0b, 0xa4c98ff387325846, 0x3a19ff6c025822e6, 0x275f94f0f1472adc,
  };
  std::vector<Case> cases;
  cases.push_back({"the flag's cloth", Cloth(6, 4), 0xb4bdaa00c0e659e2});
  cases.push_back({"a larger cloth", Cloth(20, 15), 0x0e56279207d3800f});
  cases.push_back({"signed zeros, infinities, NaNs, a subnormal", Extremes(), 0x0834143eebd7500a});
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    cases.push_back({"tangle " + std::to_string(seed), Tangle(seed), kTangleDigests[seed - 1]});
  }
  return cases;
}

// One step as a pass drives it: new angles every 60 steps, within [0, 2 pi) as the noise gives
// them, and a particle moved before every step, as the pole moves the flag's edge.
void DriveStep(PhysicsWorld& world, int32_t step) {
  if (step % 60 == 0) {
    for (int32_t i = 0; i < world.ParticleCount(); ++i) {
      world.SetTurbulenceAngle(i, 0.37 * ((step / 60 + i) % 17));
    }
  }
  world.SetParticlePosition(0, Vector4(step * 0.01, 17 + (step % 8) * 0.125, 0, 1));
  world.Step(0.00055);
}

void ExpectSameValues(const PhysicsWorld& world, const PhysicsWorld& copy, int32_t step) {
  ASSERT_EQ(world.ParticleCount(), copy.ParticleCount());
  for (int32_t i = 0; i < world.ParticleCount(); ++i) {
    for (const Field& field : kFields) {
      const Vector4& a = world.ParticleAt(i).*field.member;
      const Vector4& b = copy.ParticleAt(i).*field.member;
      ASSERT_TRUE(SameValue(a, b)) << "step " << step << ", particle " << i << ", " << field.name
                                   << ": world " << Show(a) << ", copy " << Show(b);
    }
  }
}

std::string Hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016" PRIx64, value);
  return text;
}

}  // namespace

class PhysicsWorldDeterminismTest : public testing::TestWithParam<SubStepForm> {};

// The copy holds only the room it uses, the original all it was made with, and the copy steps with
// the portable form, the original with the form under test: neither that nor anything else but
// their values may tell their steps apart.
TEST_P(PhysicsWorldDeterminismTest, APortableCopyStepsToTheBitsOfItsOriginal) {
  for (Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    c.world.SetForm(GetParam());
    PhysicsWorld copy = c.world;
    copy.SetForm(kPortableSubStep);
    for (int32_t step = 0; step < kSteps; ++step) {
      DriveStep(c.world, step);
      DriveStep(copy, step);
      ASSERT_NO_FATAL_FAILURE(ExpectSameValues(c.world, copy, step));
    }
  }
}

TEST_P(PhysicsWorldDeterminismTest, EachWorldStepsToItsPinnedBits) {
  for (Case& c : Cases()) {
    c.world.SetForm(GetParam());
    Digest digest;
    for (int32_t step = 0; step < kSteps; ++step) {
      DriveStep(c.world, step);
      digest.Add(c.world);
    }
    EXPECT_EQ(Hex(digest.Value()), Hex(c.digest)) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, PhysicsWorldDeterminismTest, testing::ValuesIn(SubStepForms()),
                         SubStepFormName);

}  // namespace termflag
